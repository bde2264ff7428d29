#include "engine/ui/Sprite.h"

#include "engine/kernel/Log.h"

#include <stb_image.h>

#include <climits>

namespace engine {

std::unique_ptr<Sprite> Sprite::FromEncoded(std::string_view filePath, std::string encoded) {
    int width = 0;
    int height = 0;
    int channels = 0;
    bool isImage = encoded.size() <= static_cast<size_t>(INT_MAX) &&
                   stbi_info_from_memory(reinterpret_cast<const stbi_uc *>(encoded.data()),
                                         static_cast<int>(encoded.size()), &width, &height, &channels) != 0;
    if (!isImage || width <= 0 || height <= 0) {
        Log::ErrorF("Sprite", "\"{0}\" is not an image this game reads", filePath);
        return nullptr;
    }
    return std::make_unique<Sprite>(width, height, std::move(encoded));
}

} // namespace engine
