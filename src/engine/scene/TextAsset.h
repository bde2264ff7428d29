#pragma once
// The text of a content file ("Json/BuildingsData" is content/Json/BuildingsData.json).

#include "engine/scene/Asset.h"

#include <string>

namespace engine {

class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string &Text() const { return _text; }

private:
    std::string _text;
};

} // namespace engine
