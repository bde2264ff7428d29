#pragma once
// One music track definition; its id is the asset's name.

#include "engine/scene/Asset.h"

#include <cstdint>
#include <string>

namespace engine {
class AudioClip;
class TypeRegistry;
} // namespace engine

namespace game {

class MusicTrackData : public engine::Asset {
public:
    const std::string &Id() const { return Name(); }

    static void RegisterType(engine::TypeRegistry &registry);

    const engine::AudioClip *clip = nullptr;
    int32_t volume = 100; // percent of the music source's full volume
    bool loop = true;
};

} // namespace game
