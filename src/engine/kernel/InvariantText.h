#pragma once
// Letter case that never asks the process locale, so every machine gives the
// same answer (under a Turkish locale the C library lowers "I" to a dotless
// i, or leaves it as it is). Two rule sets, each named where it is used:
//
// - Ascii: only A-Z and a-z have a case; every other byte is itself. For the
//   names the game and its tables spell in ASCII: keys, headers, enumeration,
//   scene and clip names.
// - Invariant: the invariant culture's simple lower-case mapping of UTF-8
//   text, for the scripts the game's texts use (Latin with Latin-1 and
//   Extended-A, Greek, Cyrillic). Bytes that are no UTF-8 stay as they are.

#include <string>
#include <string_view>

namespace engine {

// ASCII rules.
constexpr bool IsUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr char ToLowerAscii(char c) {
    return IsUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
// Negative, zero or positive as `a` sorts before, with or after `b` once both
// are lower-cased; bytes compare unsigned, and a prefix sorts first.
int CompareIgnoreCaseAscii(std::string_view a, std::string_view b);
// True when `part` occurs in `text` ignoring case; an empty part always does.
bool ContainsIgnoreCaseAscii(std::string_view text, std::string_view part);

// Invariant rules.
std::string ToLowerInvariant(std::string_view text);
bool EqualsIgnoreCaseInvariant(std::string_view a, std::string_view b);

} // namespace engine
