/*
 * Each enable replaces the pending delayed call with a fresh one, so the countdown runs from the
 * latest switch-on and calls never stack up.
 */
#include "game/screens/common/DeactivateAfterEnable.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

namespace game {

void DeactivateAfterEnable::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<DeactivateAfterEnable>("DeactivateAfterEnable").Field("lifeTime", &DeactivateAfterEnable::lifeTime);
}

void DeactivateAfterEnable::OnEnable() {
    _delayTween.Kill();
    _delayTween = {};
    // Tested after the kill, so a lifeTime turned negative still cancels the earlier call; 0 still
    // schedules one.
    if (lifeTime < 0.0f)
        return;
    engine::SceneObject &object = GameObject();
    _delayTween = engine::TweenRunner::Main().DelayedCall(lifeTime, [&object] { object.SetActive(false); });
    _delayTween.SetIgnoreTimeScale(true);
    engine::TieTo(_delayTween, object);
}

} // namespace game
