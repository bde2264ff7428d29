/*
 * Converts colours between float channels and hex text. Parsing gives no partial result: a wrong
 * length, a missing # or a bad digit yields nullopt. ToHex writes alpha too, so "#ff8000" comes
 * back as "#ff8000ff".
 */
#include "engine/scene/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text[0] != '#')
        return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three rounds and leave alpha at 1; nine give four.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (float channel : {r, g, b, a}) {
        // Clamping first keeps the value within 0 to 255, so both halves index kHex; 0.5 becomes
        // 127.5, rounds to 128 and is written as 80.
        int value = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        text += kHex[value >> 4];
        text += kHex[value & 0xF];
    }
    return text;
}

} // namespace engine
