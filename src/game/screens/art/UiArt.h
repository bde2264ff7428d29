#pragma once
// The screen kit's sprites, drawn from signed-distance shapes with
// anti-aliased edges: white nine-slices and glyphs that templates tint, and
// full-colour badges and currency icons. The generator writes them as PNGs
// (sliced ones carry their border in a "border" text chunk).

#include <cstdint>
#include <string>
#include <vector>

namespace game::ui_art {

struct SpriteImage {
    std::string name; // file name without ".png"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first
    // Left, bottom, right, top in pixels; all 0 for a sprite that is not sliced.
    float border[4] = {0, 0, 0, 0};
};

// Every sprite of the kit, in a fixed order.
std::vector<SpriteImage> DrawAll();

// The icons the tables name (shop packs), in a fixed order; their file
// names are the names the tables use.
std::vector<SpriteImage> DrawIcons();

// The PNG file's bytes, with the border chunk when the sprite has one.
std::string EncodePng(const SpriteImage &image);

// Writes every sprite into `folder` (made when missing); false, with the
// reason in `error`, when a file cannot be written.
bool WriteAll(const std::string &folder, std::string &error);
// The same for the icons.
bool WriteIcons(const std::string &folder, std::string &error);
bool WriteImages(const std::vector<SpriteImage> &images, const std::string &folder, std::string &error);

} // namespace game::ui_art
