#pragma once
// One sound effect definition; its id is the asset's name.

#include "engine/scene/Asset.h"

#include <cstdint>
#include <string>

namespace engine {
class AudioClip;
class TypeRegistry;
} // namespace engine

namespace game {

class SoundFxData : public engine::Asset {
public:
    const std::string &Id() const { return Name(); }
    bool IsValid() const { return clip != nullptr; }

    static void RegisterType(engine::TypeRegistry &registry);

    const engine::AudioClip *clip = nullptr;
    int32_t volume = 100; // percent; effects play at their source's own volume
    std::string info;     // a note for authors
};

} // namespace game
