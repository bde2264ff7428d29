/*
 * Builds a sprite from an image file's bytes without decoding the pixels: stb_image reads the size
 * from the header, and a walk over the PNG chunks looks for an optional border. The bytes then
 * move into the sprite.
 */
#include "engine/ui/Sprite.h"

#include "engine/kernel/Log.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <sstream>

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kBorderKeyword = "border";

uint32_t ReadBigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    // The cast to unsigned keeps bytes of 0x80 and above from sign-extending over the rest. The
    // caller must ensure that four bytes remain.
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The nine-slice border a PNG carries in its "border" text chunk ("left
// bottom right top" in pixels), read from the chunks before the image data.
std::optional<glm::vec4> ReadPngBorder(std::string_view bytes) {
    if (bytes.substr(0, kPngSignature.size()) != kPngSignature)
        return std::nullopt;
    size_t at = kPngSignature.size();
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = ReadBigEndian(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // Subtracting cannot wrap, as the loop condition ensures at least 12 bytes remain, whereas
        // adding a huge length to `at` might.
        if (length > bytes.size() - at - 12 || type == "IDAT" || type == "IEND")
            return std::nullopt;
        const std::string_view data = bytes.substr(at + 8, length);
        // The size test comes first so that the separator after the keyword can be indexed.
        if (type == "tEXt" && data.size() > kBorderKeyword.size() &&
            data.substr(0, kBorderKeyword.size()) == kBorderKeyword && data[kBorderKeyword.size()] == '\0') {
            std::istringstream text(std::string(data.substr(kBorderKeyword.size() + 1)));
            glm::vec4 border;
            if (text >> border.x >> border.y >> border.z >> border.w && border.x >= 0 && border.y >= 0 &&
                border.z >= 0 && border.w >= 0)
                return border;
            return std::nullopt;
        }
        at += 12 + length;
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<Sprite> Sprite::FromEncoded(std::string_view filePath, std::string encoded) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image takes the length as an int, so larger input is refused before the cast.
    bool isImage = encoded.size() <= static_cast<size_t>(INT_MAX) &&
                   stbi_info_from_memory(reinterpret_cast<const stbi_uc *>(encoded.data()),
                                         static_cast<int>(encoded.size()), &width, &height, &channels) != 0;
    if (!isImage || width <= 0 || height <= 0) {
        Log::ErrorF("Sprite", "\"{0}\" is not an image this game reads", filePath);
        return nullptr;
    }
    // Must be read before `encoded` is moved into the sprite.
    std::optional<glm::vec4> border = ReadPngBorder(encoded);
    auto sprite = std::make_unique<Sprite>(width, height, std::move(encoded));
    if (border)
        sprite->SetBorder(*border);
    return sprite;
}

} // namespace engine
