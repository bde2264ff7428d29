#pragma once
// Reading and writing UTF-8 one code point at a time, strictly: overlong
// forms, surrogates and code points past U+10FFFF are not UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Length of the well-formed sequence at `at` (1 to 4) with its code point in
// `code`; 0, and `code` untouched, when the bytes there are no UTF-8.
size_t DecodeUtf8(std::string_view text, size_t at, char32_t &code);

// Appends the code point, which must be one (no surrogate, at most U+10FFFF).
void AppendUtf8(std::string &out, char32_t code);

} // namespace engine
