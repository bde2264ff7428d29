#include "game/core/save/CollectionExtensions.h"

#include "game/core/save/Base64.h"

#include <cstdint>
#include <span>

namespace game::CollectionExtensions {
namespace {

// Simple lower-case mapping of the invariant culture for the scripts the
// game's texts use: Latin (with Latin-1 and Extended-A), Greek and Cyrillic.
char32_t LowerInvariant(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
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

// Decodes one UTF-8 sequence at `at`; false (and `length` 1) for a bad one.
bool Decode(std::string_view text, size_t at, char32_t &code, size_t &length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    length = 1;
    if (lead < 0x80) {
        code = lead;
        return true;
    }
    size_t extra = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return false;
    }
    if (at + extra >= text.size())
        return false;
    for (size_t i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    length = extra + 1;
    return true;
}

void Append(std::string &out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string Base64Encode(std::string_view text) {
    return Base64::Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

std::optional<std::string> Base64Decode(std::string_view base64) {
    auto bytes = Base64::Decode(base64);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string ToLowerInvariant(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        size_t length = 1;
        if (Decode(text, at, code, length)) {
            Append(lower, LowerInvariant(code));
        } else {
            lower += text[at];
        }
        at += length;
    }
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return ToLowerInvariant(a) == ToLowerInvariant(b);
}

bool Contains(const std::vector<std::string> &texts, std::string_view text) {
    return std::any_of(texts.begin(), texts.end(),
                       [text](const std::string &own) { return EqualsIgnoreCase(own, text); });
}

bool ContainsIgnoreCase(const std::vector<std::string> &texts, std::string_view text) {
    return Contains(texts, text);
}

} // namespace game::CollectionExtensions
