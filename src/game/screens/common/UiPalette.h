#pragma once
// The colours of the screen kit. Templates write them as "#rrggbb" texts;
// the sprite generator and the shot tests read them from here. White labels
// keep a contrast of 3 or more on every button colour.

#include <cstdint>
#include <string>

namespace game {

struct UiRgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    // "#rrggbb", as the templates write it.
    std::string Hex() const;
};

namespace palette {

inline constexpr UiRgb PanelCream{0xff, 0xf3, 0xd6};
inline constexpr UiRgb HeaderBlue{0x3b, 0x8e, 0xdb};
inline constexpr UiRgb ConfirmGreen{0x36, 0xa0, 0x3a};
inline constexpr UiRgb OfferOrange{0xe3, 0x71, 0x1b};
inline constexpr UiRgb CloseRed{0xe5, 0x48, 0x3f};
inline constexpr UiRgb DisabledGrey{0xa6, 0xa6, 0xa6};
inline constexpr UiRgb TextBrown{0x5a, 0x3a, 0x22};
inline constexpr UiRgb StarGold{0xff, 0xc4, 0x2e};
// Supporting shades: bar tracks, star slots, the loader ring and outlines.
inline constexpr UiRgb TrackBrown{0x6b, 0x4b, 0x34};
inline constexpr UiRgb StarSlotGrey{0x7d, 0x7a, 0x86};
inline constexpr UiRgb RingWhite{0xff, 0xff, 0xff};
inline constexpr UiRgb ShadowInk{0x2b, 0x1c, 0x10};

} // namespace palette
} // namespace game
