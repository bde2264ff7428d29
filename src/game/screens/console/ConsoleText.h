#pragma once
// Number input of the developer console's fields.

#include <cstdint>
#include <string_view>

namespace game::ConsoleText {

// A whole 32-bit number, optionally signed, with surrounding spaces allowed;
// false for anything else.
bool TryParseInt(std::string_view text, int32_t &value);

} // namespace game::ConsoleText
