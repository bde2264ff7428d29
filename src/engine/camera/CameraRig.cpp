/*
 * Drives its object, and the camera on it if there is one, from the best active virtual camera.
 * Each late update refreshes the virtual cameras, picks one, starts a cut or a blend when the
 * choice changes, and writes the resulting pose with the shakes added on top. The last unshaken
 * pose is kept as the start of the next blend, so shaking never leaks into it.
 */
#include "engine/camera/CameraRig.h"

#include "engine/camera/Camera.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine {

void CameraRig::OnEnable() {
    // Coming back, cut to whatever is best instead of blending from stale state.
    _live.Reset();
    _from.Reset();
    _isBlending = false;
    _hasOutput = false;
}

VirtualCamera *CameraRig::PickBest(const std::vector<VirtualCamera *> &cameras) const {
    VirtualCamera *best = nullptr;
    for (VirtualCamera *camera : cameras) {
        // Higher priority wins, and a tie goes to the higher activation order: with (priority 10,
        // order 3) and (10, 7), the second is picked.
        if (best == nullptr || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationOrder() > best->ActivationOrder())) {
            best = camera;
        }
    }
    return best;
}

void CameraRig::SwitchTo(VirtualCamera *camera) {
    VirtualCamera *previous = _live.Get();
    _live = camera;
    // Cuts when there is no pose to blend from or no positive blend time, which also keeps the
    // division by the duration valid.
    if (!_hasOutput || !(_blendTime > 0.0f)) {
        _isBlending = false;
        return;
    }
    // Blend from what the camera shows now, which may itself be mid-blend.
    _fromState = _output;
    // A null source freezes the starting pose, so interrupting a blend causes no jump. Otherwise
    // the previous camera keeps moving during the blend.
    _from = _isBlending ? nullptr : previous;
    _isBlending = true;
    _blendElapsed = 0.0f;
    _blendDuration = _blendTime;
}

void CameraRig::OnLateUpdate(float dt) {
    SceneManager *manager = GameObject().Manager();
    if (manager == nullptr)
        return;
    std::vector<VirtualCamera *> cameras = VirtualCamera::ActiveCameras(*manager);
    // All of them are updated, not just the best, so a blend's source is current too.
    for (VirtualCamera *camera : cameras)
        camera->UpdateState(dt);

    VirtualCamera *best = PickBest(cameras);
    if (best != _live.Get()) {
        if (best == nullptr) {
            // The last output stays valid, so the next camera to appear blends from it.
            _live.Reset();
            _isBlending = false;
        } else {
            SwitchTo(best);
        }
    }
    // Read before advancing, which removes finished shakes; afterwards the last one would go
    // unnoticed and its offset would remain.
    const bool isShaking = !_shakes.empty();
    glm::vec3 shake = AdvanceShakes(dt);
    VirtualCamera *live = _live.Get();
    if (live == nullptr) {
        // Nothing to follow: leave the camera to its object, but finish a
        // shake around the last pose (its final frame writes it back still).
        if (_hasOutput && isShaking)
            Write(_output, shake);
        return;
    }

    CameraState state = live->State();
    if (_isBlending) {
        // If the source is gone or disabled, the blend goes on from its last stored state.
        if (VirtualCamera *from = _from.Get(); from != nullptr && from->IsActiveAndEnabled()) {
            _fromState = from->State();
        }
        _blendElapsed += dt;
        float t = std::min(_blendElapsed / _blendDuration, 1.0f);
        state = CameraState::Blend(_fromState, state, Evaluate(_blendEase, t));
        if (t >= 1.0f)
            _isBlending = false;
    }
    _output = state;
    _hasOutput = true;
    Write(_output, shake);
}

glm::vec3 CameraRig::AdvanceShakes(float dt) {
    glm::vec3 total{0.0f};
    for (Shake &shake : _shakes) {
        shake.elapsed += dt;
        // Fades linearly to zero: 0.5 seconds into a 2 second shake leaves 0.75 of the amplitude.
        float fade = 1.0f - std::min(shake.elapsed / shake.duration, 1.0f);
        glm::vec3 position;
        glm::vec3 unused;
        shake.noise.Sample(static_cast<double>(shake.elapsed) * shake.frequency, position, unused);
        total += position * shake.amplitude * fade;
    }
    // Erased only after being summed, so a shake's last step adds zero.
    std::erase_if(_shakes, [](const Shake &shake) { return shake.elapsed >= shake.duration; });
    return total;
}

void CameraRig::AddShake(float amplitude, float frequency, float duration) {
    if (!(duration > 0.0f) || amplitude == 0.0f)
        return;
    _shakes.push_back(Shake{amplitude, frequency, duration, 0.0f, CameraNoise(Random::Next())});
}

void CameraRig::Write(const CameraState &state, const glm::vec3 &shake) {
    Transform &transform = GetTransform();
    // The offset is turned by the view's rotation, so x shakes sideways on screen whichever way
    // the camera faces.
    transform.SetPosition(state.position + state.rotation * shake);
    transform.SetRotation(state.rotation);
    if (Camera *camera = GetComponent<Camera>())
        camera->SetFieldOfView(state.fieldOfView);
}

void CameraRig::Register(TypeRegistry &registry) {
    registry.Type<CameraRig>("CameraRig")
        .Field("blendTime", &CameraRig::_blendTime)
        .Field("blendEase", &CameraRig::_blendEase);
}

} // namespace engine
