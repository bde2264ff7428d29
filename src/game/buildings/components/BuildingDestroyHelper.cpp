/*
 * Counts down from the length of the animator's first clip and destroys the object shortly before
 * that clip ends. Enabling computes the wait and arms the countdown, and updates run it down until
 * it fires once. Enabling the object again starts a fresh wait.
 */
#include "game/buildings/components/BuildingDestroyHelper.h"

#include "engine/anim/Animator.h"
#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void BuildingDestroyHelper::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<BuildingDestroyHelper>("BuildingDestroyHelper");
    engine::Injectors::Shared().Register<BuildingDestroyHelper>();
}

void BuildingDestroyHelper::OnEnable() {
    // Disarmed first, so an object without an animator or clips is never removed by this
    // component.
    _isArmed = false;
    const auto *animator = GetComponent<engine::Animator>();
    if (animator == nullptr || animator->Clips().empty())
        return;
    const size_t count = animator->Clips().size();
    if (count > 1)
        engine::Log::ErrorF("", "BuildingDestroyHelper potential error animationClips.Length > 1; count = {0}", count);
    // A 2 second clip gives a wait of 1.5 seconds. A clip of half a second or less gives zero or
    // below, and the object goes on its first update.
    _remaining = animator->Clips().front().length - kLeadTime;
    _isArmed = true;
}

void BuildingDestroyHelper::OnUpdate(float dt) {
    if (!_isArmed)
        return;
    _remaining -= _time != nullptr ? _time->UnscaledDeltaTime() : dt;
    if (_remaining > 0.0f)
        return;
    // Disarmed before the destroy request, so a later update cannot request it again.
    _isArmed = false;
    if (engine::SceneManager *scenes = GameObject().Manager())
        scenes->Destroy(GameObject());
}

} // namespace game
