#pragma once
// A span of whole seconds written in a custom time-span format: "hh", "mm",
// "ss" (two digits), "h", "m", "s", "d"... (at least one digit), with
// backslash-escaped or quoted literals, as in "hh\:mm".

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Negative spans are written as their size, without a sign.
std::string FormatTimeSpan(int64_t seconds, std::string_view format);

} // namespace game
