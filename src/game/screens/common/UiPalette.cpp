/*
 * Formats a colour as seven lowercase characters; HeaderBlue, for one, gives "#3b8edb".
 */
#include "game/screens/common/UiPalette.h"

#include <cstdio>

namespace game {

std::string UiRgb::Hex() const {
    // Seven characters and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
    return text;
}

} // namespace game
