/*
 * Computes the pose each virtual camera offers and keeps the list of enabled ones that the rig
 * chooses from. Enabling a camera numbers it and adds it to the list, and ActiveCameras() filters
 * that list by scene manager. Each frame UpdateState() first moves the object towards its target,
 * then copies the object's pose into the state and lays the noise on that copy. As the state is
 * rebuilt from the object every time, noise never adds up from frame to frame.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// What damping leaves of an error after its time.
constexpr double kDampingResidual = 0.01;

// Raised before use, so the first camera enabled gets 1 and 0 means not enabled yet.
uint64_t gActivations = 0;

// Enabled cameras, as weak handles: a stale entry reads as none.
std::vector<ObjectRef<VirtualCamera>> &EnabledCameras() {
    static std::vector<ObjectRef<VirtualCamera>> cameras;
    return cameras;
}

// The share of an error kept after dt for a damping time.
float Kept(float damping, float dt) {
    // Written as a negated test so that a NaN also ends here, as no damping.
    if (!(damping > 0.0f))
        return 0.0f;
    if (!(dt > 0.0f))
        return 1.0f;
    // An exponential makes the result independent of the frame rate. With a damping of 1 s, a step
    // of 0.5 s keeps 0.01^0.5 = 0.1, and two such steps keep 0.01, the same as one step of 1 s.
    return static_cast<float>(std::pow(kDampingResidual, static_cast<double>(dt) / damping));
}

} // namespace

CameraState CameraState::Blend(const CameraState &from, const CameraState &to, float weight) {
    CameraState out;
    out.position = from.position + (to.position - from.position) * weight;
    out.rotation = glm::slerp(from.rotation, to.rotation, weight);
    out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight;
    return out;
}

void VirtualCamera::SetNoiseSeed(uint64_t seed) {
    _noise.Reseed(seed);
    // Stops ApplyNoise from replacing this seed on the first update.
    _isNoiseSeeded = true;
}

void VirtualCamera::OnEnable() {
    _activationOrder = ++gActivations;
    // A camera enabled again snaps to its target instead of gliding from where it was left.
    _hasBody = false;
    auto &cameras = EnabledCameras();
    std::erase_if(cameras, [](const ObjectRef<VirtualCamera> &ref) { return ref.IsNone(); });
    cameras.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(EnabledCameras(),
                  [this](const ObjectRef<VirtualCamera> &ref) { return ref.IsNone() || ref.Get() == this; });
}

std::vector<VirtualCamera *> VirtualCamera::ActiveCameras(const SceneManager &scenes) {
    std::vector<VirtualCamera *> found;
    for (const ObjectRef<VirtualCamera> &ref : EnabledCameras()) {
        VirtualCamera *camera = ref.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled())
            continue;
        if (camera->GameObject().Manager() != &scenes)
            continue;
        found.push_back(camera);
    }
    return found;
}

void VirtualCamera::UpdateState(float dt) {
    SceneManager *manager = GameObject().Manager();
    int frame = manager != nullptr ? manager->FrameCount() : -1;
    // Keeps damping and noise from advancing twice in a frame. Without a manager the frame is -1
    // and every call counts.
    if (frame >= 0 && frame == _lastUpdateFrame)
        return;
    _lastUpdateFrame = frame;
    // Must run before the pose is read, or the state would lag the object by a frame.
    FollowTarget(dt);
    _state.position = GetTransform().Position();
    _state.rotation = GetTransform().Rotation();
    _state.fieldOfView = _fieldOfView;
    ApplyNoise(dt);
}

void VirtualCamera::FollowTarget(float dt) {
    Transform *target = _follow.Get();
    if (target == nullptr) {
        // Without a target the object places itself; damping resumes from here.
        _body = GetTransform().Position();
        _hasBody = true;
        return;
    }
    glm::vec3 desired = target->Position() + _followOffset;
    if (!_hasBody) {
        _body = desired;
        _hasBody = true;
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            float kept = Kept(_damping[axis], dt);
            // Only the error shrinks: from 0 towards 10 with 0.1 kept, the axis lands on 10 + (0 -
            // 10) * 0.1 = 9.
            _body[axis] = desired[axis] + (_body[axis] - desired[axis]) * kept;
        }
    }
    GetTransform().SetPosition(_body);
}

void VirtualCamera::ApplyNoise(float dt) {
    if (!_isNoiseSeeded) {
        SetNoiseSeed(_noiseSeed != 0 ? static_cast<uint64_t>(_noiseSeed) : Random::Next());
    }
    // Time advances even at amplitude 0, so raising the gain later joins the wobble where it would
    // have been.
    _noiseTime += static_cast<double>(dt) * _noiseFrequencyGain * _noiseFrequency;
    if (_noiseAmplitudeGain == 0.0f)
        return;
    glm::vec3 position;
    glm::vec3 rotation;
    _noise.Sample(_noiseTime, position, rotation);
    // The offset is turned into the camera's own axes, using the rotation before noise; the
    // rotation must therefore change after this line.
    _state.position += _state.rotation * (position * _noisePosition * _noiseAmplitudeGain);
    glm::vec3 degrees = rotation * _noiseRotation * _noiseAmplitudeGain;
    _state.rotation = _state.rotation * glm::quat(glm::radians(degrees));
}

void VirtualCamera::Register(TypeRegistry &registry) {
    registry.Type<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::_priority)
        .Field("follow", &VirtualCamera::_follow)
        .Field("followOffset", &VirtualCamera::_followOffset)
        .Field("damping", &VirtualCamera::_damping)
        .Field("fieldOfView", &VirtualCamera::_fieldOfView)
        .Field("noiseAmplitudeGain", &VirtualCamera::_noiseAmplitudeGain)
        .Field("noiseFrequencyGain", &VirtualCamera::_noiseFrequencyGain)
        .Field("noisePosition", &VirtualCamera::_noisePosition)
        .Field("noiseRotation", &VirtualCamera::_noiseRotation)
        .Field("noiseFrequency", &VirtualCamera::_noiseFrequency)
        .Field("noiseSeed", &VirtualCamera::_noiseSeed);
}

} // namespace engine
