#pragma once
// An image from content (a PNG). Headless runs know only its size, read
// from the file's header; the renderer decodes and uploads the kept bytes.
// The border (left, bottom, right, top, in pixels) is what a sliced image
// keeps unstretched; a PNG gives it in a "border" text chunk.

#include "engine/scene/Asset.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Sprite final : public Asset {
public:
    Sprite(int width, int height, std::string encoded) : _width(width), _height(height), _encoded(std::move(encoded)) {}

    // None (and a log line naming the file) when the bytes are no image.
    static std::unique_ptr<Sprite> FromEncoded(std::string_view filePath, std::string encoded);

    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::vec4 Border() const { return _border; }
    void SetBorder(glm::vec4 border) { _border = border; }
    // The file's bytes as stored, for the renderer to decode.
    const std::string &EncodedBytes() const { return _encoded; }

private:
    int _width;
    int _height;
    glm::vec4 _border{0.0f};
    std::string _encoded;
};

} // namespace engine
