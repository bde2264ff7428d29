#pragma once
// A camera placement the CameraRig can pick: it follows a target at an
// offset with per-axis damping, has its own field of view and a seeded
// noise wobble, and competes with the others by priority. Its rotation is
// its object's rotation; while it follows, the rig moves its object's
// position with it. Noise is added to the state it offers, not to its object.

#include "engine/camera/CameraNoise.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class SceneManager;
class Transform;
class TypeRegistry;

// A pose and lens: what a virtual camera offers and what the rig blends.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;

    // Position and field of view linearly, rotation along the shorter arc.
    static CameraState Blend(const CameraState &from, const CameraState &to, float weight);
};

class VirtualCamera final : public Component {
public:
    static constexpr int kDefaultPriority = 10;

    // The highest priority among active virtual cameras wins.
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    // Following: the body goes to the target's position plus the offset
    // (world axes). Damping is in seconds per world axis: after d seconds at
    // most 1 % of a jump is left, at any frame rate; 0 snaps.
    Transform *Follow() const { return _follow.Get(); }
    void SetFollow(Transform *target) { _follow = target; }
    const glm::vec3 &FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3 &offset) { _followOffset = offset; }
    const glm::vec3 &Damping() const { return _damping; }
    void SetDamping(const glm::vec3 &seconds) { _damping = seconds; }

    // Vertical, degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // Noise: the profile (position in units, rotation in degrees, at gain 1)
    // times the amplitude gain; the frequency gain speeds it up. An
    // amplitude gain of 0 is still. Seed 0 takes one from engine::Random.
    float NoiseAmplitudeGain() const { return _noiseAmplitudeGain; }
    void SetNoiseAmplitudeGain(float gain) { _noiseAmplitudeGain = gain; }
    float NoiseFrequencyGain() const { return _noiseFrequencyGain; }
    void SetNoiseFrequencyGain(float gain) { _noiseFrequencyGain = gain; }
    void SetNoiseSeed(uint64_t seed);

    // What it offers the rig, noise included; refreshed by UpdateState.
    const CameraState &State() const { return _state; }
    // One frame of following and noise. The rig calls it in its late update;
    // a second call in the same frame of the scene does nothing.
    void UpdateState(float dt);
    // Later activations count higher; breaks ties in priority.
    uint64_t ActivationOrder() const { return _activationOrder; }

    // Active, enabled virtual cameras in that manager's scenes.
    static std::vector<VirtualCamera *> ActiveCameras(const SceneManager &scenes);

    static void Register(TypeRegistry &registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FollowTarget(float dt);
    void ApplyNoise(float dt);

    int _priority = kDefaultPriority;
    ObjectRef<Transform> _follow;
    glm::vec3 _followOffset{0.0f};
    glm::vec3 _damping{1.0f};
    float _fieldOfView = 60.0f;
    float _noiseAmplitudeGain = 0.0f;
    float _noiseFrequencyGain = 1.0f;
    glm::vec3 _noisePosition{0.05f};            // units at gain 1
    glm::vec3 _noiseRotation{0.5f, 0.5f, 0.2f}; // degrees at gain 1
    float _noiseFrequency = 1.0f;               // wobbles per second at gain 1
    int _noiseSeed = 0;

    CameraNoise _noise;
    bool _isNoiseSeeded = false;
    double _noiseTime = 0.0;
    glm::vec3 _body{0.0f};
    bool _hasBody = false; // false: the next update snaps to the target
    int _lastUpdateFrame = -1;
    uint64_t _activationOrder = 0;
    CameraState _state;
};

} // namespace engine
