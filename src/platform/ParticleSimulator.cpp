/*
 * Advances particles in two stages per emitter: the existing ones age, fall and expire, then new
 * ones are emitted from a burst or a steady rate. State is kept per emitter handle between steps,
 * and states whose emitter was not met during a step are dropped at its end. Because emission
 * comes last, new particles are first drawn at age 0, at the emitter's position.
 */
#include "platform/ParticleSimulator.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/SceneManager.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Particles leave within this angle of the emitter's up axis.
constexpr float kSpreadDegrees = 25.0f;
// Keeps a runaway rate from filling memory.
constexpr size_t kMaxParticlesPerEmitter = 2000;

engine::Color Mix(const engine::Color &a, const engine::Color &b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

// The mix follows the share of life used: age 0.5 of lifetime 2 gives a quarter of the way to the
// end colour. A lifetime of zero or less gives the end colour and avoids the division.
engine::Color Particle::CurrentColor() const {
    return Mix(startColor, endColor, lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f);
}

void ParticleSimulator::Step(const engine::SceneManager &scenes, float dt) {
    for (auto &[key, state] : _states)
        state.isSeen = false;
    for (const engine::ParticleEmitter *emitter : scenes.FindObjectsOfType<engine::ParticleEmitter>()) {
        // A first meeting creates a state with play count 0, so an emitter that has already been
        // played still fires its burst.
        EmitterState &state = _states[Key(emitter->Handle())];
        state.emitter = emitter->Handle();
        state.isSeen = true;
        state.layer = emitter->GameObject().Layer();
        for (Particle &p : state.particles) {
            p.age += dt;
            // Velocity changes before position, so the move already uses this step's gravity.
            p.velocity.y -= emitter->gravity * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(state.particles, [](const Particle &p) { return p.age >= p.lifetime; });
        // A disabled emitter still moves and ages what it emitted; it just adds nothing.
        if (!emitter->IsActiveAndEnabled())
            continue;
        // Counts are compared for difference only, so several plays between two steps give one
        // burst.
        if (emitter->PlayCount() != state.playCount) {
            state.playCount = emitter->PlayCount();
            // A play stopped before the renderer saw it fires no burst.
            if (emitter->IsPlaying())
                Emit(*emitter, state, std::max(emitter->burst, 0));
        }
        if (emitter->IsPlaying() && emitter->rate > 0.0f) {
            // At rate 30 and dt 0.016 each step owes 0.48: the third step reaches 1.44, emits one
            // and carries 0.44.
            state.owed += emitter->rate * dt;
            const int whole = static_cast<int>(std::floor(state.owed));
            state.owed -= static_cast<float>(whole);
            Emit(*emitter, state, whole);
        }
    }
    // An emitter that left the scenes (destroyed or inactive) takes its particles with it.
    std::erase_if(_states, [](const auto &entry) { return !entry.second.isSeen; });
}

const std::vector<Particle> &ParticleSimulator::ParticlesOf(const engine::ParticleEmitter &emitter) const {
    static const std::vector<Particle> kNone;
    auto found = _states.find(Key(emitter.Handle()));
    return found == _states.end() ? kNone : found->second.particles;
}

void ParticleSimulator::Emit(const engine::ParticleEmitter &emitter, EmitterState &state, int count) {
    const engine::Transform &transform = emitter.GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::vec3 up = transform.Up();
    // The helper axis must not be nearly parallel to up, or the cross product would shrink towards
    // zero and normalize badly.
    const glm::vec3 side = std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)))
                                                 : glm::normalize(glm::cross(up, glm::vec3(1, 0, 0)));
    const glm::vec3 other = glm::cross(up, side);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float maxTilt = glm::radians(kSpreadDegrees);
    // Particles beyond the cap are dropped, not owed to a later step.
    for (int i = 0; i < count && state.particles.size() < kMaxParticlesPerEmitter; ++i) {
        const float tilt = maxTilt * unit(_random);
        const float turn = glm::two_pi<float>() * unit(_random);
        const glm::vec3 direction =
            up * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
        Particle p;
        p.position = origin;
        p.velocity = direction * emitter.speed;
        p.lifetime = emitter.lifetime;
        p.size = emitter.size;
        p.startColor = emitter.startColor;
        p.endColor = emitter.endColor;
        state.particles.push_back(p);
    }
}

} // namespace platform
