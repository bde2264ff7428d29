#pragma once
// A linear RGBA colour with channels in [0, 1]; content writes it "#rrggbbaa".

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color &) const = default;

    // "#rrggbbaa" or "#rrggbb" (opaque); none for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // Always "#rrggbbaa", lower case, each channel rounded to the nearest step.
    std::string ToHex() const;
};

} // namespace engine
