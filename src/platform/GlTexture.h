#pragma once
// Small OpenGL texture helpers shared by the scene and canvas passes.

#include <cstdint>
#include <string>

namespace platform {

// A linear-filtered, edge-clamped RGBA texture; rows top first.
unsigned UploadRgbaTexture(int width, int height, const uint8_t *rgba);
// Decodes PNG (or any stb_image format) bytes into a texture; 0 when they are
// no image. `width` and `height` receive the image's size.
unsigned UploadEncodedTexture(const std::string &encoded, int &width, int &height);

} // namespace platform
