/*
 * Turns raw pixels or encoded image bytes into OpenGL textures and keeps the one made for each
 * sprite. A sprite lookup that misses decodes the bytes, uploads them as RGBA and stores the
 * texture name under the sprite's address. The calls need a current GL context, and 0 stands for
 * no texture.
 */
#include "platform/GlTexture.h"

#include "engine/kernel/Log.h"
#include "engine/ui/Sprite.h"

#include <epoxy/gl.h>
#include <stb_image.h>

namespace platform {

unsigned UploadRgbaTexture(int width, int height, const uint8_t *rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

unsigned UploadEncodedTexture(const std::string &encoded, int &width, int &height) {
    int channels = 0;
    // The final 4 makes grey or RGB images come out as RGBA too, the layout the upload reads.
    unsigned char *pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char *>(encoded.data()),
                                                  static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    if (pixels == nullptr)
        return 0;
    const unsigned texture = UploadRgbaTexture(width, height, pixels);
    stbi_image_free(pixels);
    return texture;
}

SpriteTextures::~SpriteTextures() {
    for (auto &[sprite, texture] : _textures) {
        if (texture != 0)
            glDeleteTextures(1, &texture);
    }
}

unsigned SpriteTextures::For(const engine::Sprite &sprite) {
    auto found = _textures.find(&sprite);
    if (found != _textures.end())
        return found->second;
    int width = 0, height = 0;
    const unsigned texture = UploadEncodedTexture(sprite.EncodedBytes(), width, height);
    if (texture == 0)
        engine::Log::ErrorF(_owner, "sprite \"{0}\" does not decode: drawn as a plain quad",
                            sprite.Path().empty() ? std::string("(unnamed)") : sprite.Path());
    // A 0 is stored as well, so a failed sprite is not decoded again.
    _textures.emplace(&sprite, texture);
    return texture;
}

} // namespace platform
