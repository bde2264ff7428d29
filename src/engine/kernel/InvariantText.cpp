#include "engine/kernel/InvariantText.h"

#include "engine/kernel/Utf8.h"

#include <algorithm>

namespace engine {
namespace {

bool SameIgnoringCaseAscii(char a, char b) {
    return ToLowerAscii(a) == ToLowerAscii(b);
}

// The simple lower-case mapping of the invariant culture, for the scripts
// named in the header; every other code point is itself.
char32_t LowerInvariant(char32_t c) {
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // The dotted capital I, the dotless i, kra, n preceded by apostrophe
        // and long s have no simple mapping.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        // Pairs start on even code points up to U+0137 and from U+014A on,
        // on odd ones between.
        const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        const bool isUpper = evenUpper ? (c % 2 == 0) : (c % 2 == 1);
        return isUpper ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

} // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return ToLowerAscii(c); });
    return lower;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameIgnoringCaseAscii);
}

int CompareIgnoreCaseAscii(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto la = static_cast<unsigned char>(ToLowerAscii(a[i]));
        const auto lb = static_cast<unsigned char>(ToLowerAscii(b[i]));
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ContainsIgnoreCaseAscii(std::string_view text, std::string_view part) {
    return part.empty() ||
           std::search(text.begin(), text.end(), part.begin(), part.end(), SameIgnoringCaseAscii) != text.end();
}

std::string ToLowerInvariant(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        if (size_t length = DecodeUtf8(text, at, code)) {
            AppendUtf8(lower, LowerInvariant(code));
            at += length;
        } else {
            lower += text[at++];
        }
    }
    return lower;
}

bool EqualsIgnoreCaseInvariant(std::string_view a, std::string_view b) {
    return ToLowerInvariant(a) == ToLowerInvariant(b);
}

} // namespace engine
