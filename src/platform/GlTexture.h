#pragma once
// Small OpenGL texture helpers shared by the scene and canvas passes.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {
class Sprite;
}

namespace platform {

// A linear-filtered, edge-clamped RGBA texture; rows top first.
unsigned UploadRgbaTexture(int width, int height, const uint8_t *rgba);
// Decodes PNG (or any stb_image format) bytes into a texture; 0 when they are
// no image. `width` and `height` receive the image's size.
unsigned UploadEncodedTexture(const std::string &encoded, int &width, int &height);

// Each sprite's pixels uploaded once; a sprite that does not decode gives 0
// and is logged once under the owner's name. Needs the GL context to outlive it.
class SpriteTextures {
public:
    explicit SpriteTextures(std::string owner) : _owner(std::move(owner)) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures &) = delete;
    SpriteTextures &operator=(const SpriteTextures &) = delete;

    unsigned For(const engine::Sprite &sprite);

private:
    std::string _owner;
    std::unordered_map<const engine::Sprite *, unsigned> _textures;
};

} // namespace platform
