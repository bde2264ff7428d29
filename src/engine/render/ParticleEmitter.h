#pragma once
// What a particle effect looks like: the renderer simulates the particles
// and draws them as camera-facing quads; the scene only holds these settings
// and whether the emitter plays. Particles leave within a cone around the
// object's up axis.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleEmitter final : public Component {
public:
    // Particles per second while playing.
    float rate = 10.0f;
    // Particles emitted at once each time it starts playing.
    int burst = 0;
    // Seconds each particle lives.
    float lifetime = 1.0f;
    // Start speed in units per second.
    float speed = 1.0f;
    // Quad edge length in world units.
    float size = 0.2f;
    // Colour at birth and at death, blended over the particle's life.
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Downward acceleration in units per second squared.
    float gravity = 0.0f;
    // Starts playing when the object comes alive.
    bool playOnAwake = true;

    // Starts emitting (with a new burst); Stop lets live particles finish.
    void Play();
    void Stop();
    bool IsPlaying() const { return _isPlaying && IsActiveAndEnabled(); }
    // Rises with each Play, so the renderer knows when to fire a burst.
    int PlayCount() const { return _playCount; }

protected:
    void OnCreate() override;

private:
    bool _isPlaying = false;
    int _playCount = 0;
};

} // namespace engine
