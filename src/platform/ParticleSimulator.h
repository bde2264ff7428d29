#pragma once
// The particles of every emitter in the scenes, simulated on the renderer's
// side: the scene holds only the emitter settings, so reading it never
// changes it. Particles live in world space once emitted.

#include "engine/scene/Color.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>

#include <random>
#include <unordered_map>
#include <vector>

namespace engine {
class ParticleEmitter;
class SceneManager;
} // namespace engine

namespace platform {

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    engine::Color startColor;
    engine::Color endColor;

    engine::Color CurrentColor() const;
};

class ParticleSimulator {
public:
    explicit ParticleSimulator(unsigned seed = 1) : _random(seed) {}

    // Emits and moves every emitter's particles by `dt` seconds; drops the
    // state of emitters that are gone.
    void Step(const engine::SceneManager &scenes, float dt);

    // The live particles of an emitter (empty for one it does not know).
    const std::vector<Particle> &ParticlesOf(const engine::ParticleEmitter &emitter) const;
    // Visits every live particle with the layer of its emitter's object.
    template <class F> void ForEach(F &&visit) const {
        for (const auto &[key, state] : _states) {
            for (const Particle &particle : state.particles)
                visit(particle, state.layer);
        }
    }

private:
    struct EmitterState {
        engine::ObjectHandle emitter;
        int playCount = 0;
        int layer = 0;
        float owed = 0.0f; // fractional particles carried to the next step
        std::vector<Particle> particles;
        bool isSeen = false;
    };

    void Emit(const engine::ParticleEmitter &emitter, EmitterState &state, int count);
    static uint64_t Key(engine::ObjectHandle handle) { return (uint64_t{handle.generation} << 32) | handle.index; }

    std::minstd_rand _random;
    std::unordered_map<uint64_t, EmitterState> _states;
};

} // namespace platform
