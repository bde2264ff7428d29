/*
 * Passes the registry on to AudioSource, which lists its own fields.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry &registry) {
    AudioSource::RegisterType(registry);
}

} // namespace engine
