/*
 * Ties the text names of a track's fields to its members, so content can fill them in through the
 * type registry.
 */
#include "game/core/services/MusicTrackData.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void MusicTrackData::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<MusicTrackData>("MusicTrackData")
        .Field("clip", &MusicTrackData::clip)
        .Field("volume", &MusicTrackData::volume)
        .Field("loop", &MusicTrackData::loop);
}

} // namespace game
