/*
 * Stores the object's world position once in OnStart and reuses it as the launch point of each
 * FlyTest call. A FlyTest before OnStart would launch from the world origin, the default of the
 * stored position.
 */
#include "game/screens/common/FlyRewardTest.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr float kFlyDuration = 2.0f;

} // namespace

void FlyRewardTest::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<FlyRewardTest>("FlyRewardTest")
        .Field("_targetRectTransform", &FlyRewardTest::_targetRectTransform)
        .Field("_camera", &FlyRewardTest::_camera);
}

void FlyRewardTest::OnStart() {
    _startPosition = GetTransform().Position();
}

void FlyRewardTest::FlyTest() {
    engine::Log::Info("FlyRewardTest", "call FlyTest");
    engine::RectTransform *target = _targetRectTransform.Get();
    engine::Camera *camera = _camera.Get();
    // Both references are needed to compute the end point; with either unset, the call only logs
    // and leaves a running flight alone.
    if (target == nullptr || camera == nullptr)
        return;
    // The target's world position read as viewport coordinates, as the hook always did.
    const glm::vec3 point = camera->ViewportToWorldPoint(target->GetTransform().Position());
    // The old flight ends before the object is put back, so it cannot go on moving the object
    // while the new one runs.
    _tween.Kill();
    GetTransform().SetPosition(_startPosition);
    _tween = engine::MoveTo(engine::TweenRunner::Main(), GetTransform(), point, kFlyDuration);
    _tween.SetEase(engine::Ease::Linear);
}

} // namespace game
