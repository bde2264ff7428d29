#pragma once
// The Base64 pair of the collection helpers: UTF-8 text to Base64 and back,
// without compression.

#include <optional>
#include <string>
#include <string_view>

namespace game::CollectionExtensions {

std::string Base64Encode(std::string_view text);
// None when the text is not Base64.
std::optional<std::string> Base64Decode(std::string_view base64);

} // namespace game::CollectionExtensions
