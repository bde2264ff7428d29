#pragma once
// Drives the Camera on its object from the virtual cameras: in late update
// it moves every active virtual camera one frame, picks the one with the
// highest priority (ties: the latest activated) and, when the pick changes,
// blends position, rotation and field of view to it over the blend time
// with the blend ease (a time of 0 cuts). It also plays shakes: noise
// impulses that fade out over their duration.

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Ease.h"

#include <vector>

namespace engine {

class TypeRegistry;

class CameraRig final : public Component {
public:
    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds; }
    Ease BlendEase() const { return _blendEase; }
    void SetBlendEase(Ease ease) { _blendEase = ease; }

    // The virtual camera it follows or blends to; nullptr when none is active.
    VirtualCamera *ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _isBlending; }
    // What it wrote to the camera last frame, shakes excluded.
    const CameraState &Output() const { return _output; }

    // Shakes the camera's position by up to `amplitude` units, `frequency`
    // wobbles a second, fading to nothing over `duration` seconds. It shakes
    // around what the rig last wrote, so it needs a virtual camera to have
    // been live.
    void AddShake(float amplitude, float frequency, float duration);
    bool IsShaking() const { return !_shakes.empty(); }

    static void Register(TypeRegistry &registry);

protected:
    void OnEnable() override;
    void OnLateUpdate(float dt) override;

private:
    struct Shake {
        float amplitude;
        float frequency;
        float duration;
        float elapsed = 0.0f;
        CameraNoise noise;
    };

    VirtualCamera *PickBest(const std::vector<VirtualCamera *> &cameras) const;
    void SwitchTo(VirtualCamera *camera);
    glm::vec3 AdvanceShakes(float dt);
    void Write(const CameraState &state, const glm::vec3 &shake);

    float _blendTime = 2.0f;
    Ease _blendEase = Ease::InOutQuad;

    ObjectRef<VirtualCamera> _live;
    ObjectRef<VirtualCamera> _from; // the camera blended from, while it stays active
    CameraState _fromState;
    bool _isBlending = false;
    bool _hasOutput = false;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    CameraState _output;
    std::vector<Shake> _shakes;
};

} // namespace engine
