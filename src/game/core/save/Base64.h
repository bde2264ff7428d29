#pragma once
// Base64 in the standard alphabet ("+", "/") with "=" padding and no line
// breaks, the encoding of the save file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // None when the text is not Base64. Whitespace between characters is
    // skipped; padding must be complete.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

} // namespace game
