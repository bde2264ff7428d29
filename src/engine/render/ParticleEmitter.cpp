/*
 * Keeps the play flag and a count that rises even when Play repeats.
 */
#include "engine/render/ParticleEmitter.h"

namespace engine {

void ParticleEmitter::Play() {
    _isPlaying = true;
    ++_playCount;
}

void ParticleEmitter::Stop() {
    _isPlaying = false;
}

void ParticleEmitter::OnCreate() {
    if (playOnAwake)
        Play();
}

} // namespace engine
