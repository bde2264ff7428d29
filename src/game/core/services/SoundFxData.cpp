/*
 * Registers the effect asset's fields with the engine's type registry under the names "clip",
 * "volume" and "info".
 */
#include "game/core/services/SoundFxData.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void SoundFxData::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<SoundFxData>("SoundFxData")
        .Field("clip", &SoundFxData::clip)
        .Field("volume", &SoundFxData::volume)
        .Field("info", &SoundFxData::info);
}

} // namespace game
