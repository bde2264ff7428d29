/*
 * Updates blackboard values for the graphs. The one-shot tasks work in OnStart and end themselves
 * at once, while the countdown and the healing work in OnUpdate and never call EndAction.
 */
#include "game/characters/tasks/BlackboardActions.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace game {

void DecrementDeltaTime::OnUpdate(float dt) {
    Timer.Set(Timer.Get() - dt);
}

void ResetTimer::OnStart() {
    Timer.Set(ValueTimer.Get());
    EndAction();
}

void SetGameObjectNull::OnStart() {
    ObjectToSet.Set(nullptr);
    EndAction();
}

void SetVariableTransform::OnStart() {
    value.Set(Agent().Position());
    EndAction();
}

void HealthRecovery::OnUpdate(float dt) {
    _healingTimer += dt;
    if (_healingTimer < _intervalSeconds)
        return;
    CharacterView *character = Character.IsEmpty() ? nullptr : Character.Get();
    if (character != nullptr && character->IsMainPlayer()) {
        const double now = RealTimeSinceStartup();
        if (now - _lastRecoveryTime > 2.0 * _intervalSeconds)
            character->ShowAdStartRestoreHp();
        _lastRecoveryTime = now;
    }
    // A HealAmount of 0 would divide by zero; content checks keep it above 0.
    const float step = HealAmount.Get() > 0.0f ? MaxHealth.Get() / HealAmount.Get() : 0.0f;
    // MaxHealth 100 and HealAmount 20 give a step of 5, so 98 becomes 103 and is cut to 100. The
    // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    CurrentHealth.Set(std::clamp(step + CurrentHealth.Get(), 0.0f, std::max(MaxHealth.Get(), 0.0f)));
    if (character != nullptr)
        character->SetHealth(CurrentHealth.Get());
    _healingTimer = 0.0f;
}

} // namespace game
