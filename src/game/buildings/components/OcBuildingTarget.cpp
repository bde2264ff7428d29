/*
 * Gives attackers a point to aim at, passes their hits on to subscribers and keeps the building's
 * health. ApplyDamage only publishes; lowering the health is left to the caller of
 * SetCurrentHealth. Creation also links the tower guards back to this building.
 */
#include "game/buildings/components/OcBuildingTarget.h"

#include "game/core/ecs/GameEntity.h"

#include "engine/kernel/Log.h"

namespace game {

engine::SceneObject &OcBuildingTarget::TargetGo() const {
    engine::SceneObject *target = _targetGo.Get();
    return target != nullptr ? *target : GameObject();
}

glm::vec3 OcBuildingTarget::GetTargetPoint() const {
    return TargetGo().GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

void OcBuildingTarget::ApplyDamage(const DamageData &damageData) {
    onApplyDamage.OnNext(damageData);
}

void OcBuildingTarget::SetTargetGo(engine::SceneObject *target) {
    _targetGo = target;
}

// With 20 of 50 health the bar reads 0.4; nothing clamps it.
float OcBuildingTarget::GetHealthSlider() const {
    if (maxHealth <= 0.0f) {
        if (!_hasLoggedNoHealth)
            engine::Log::ErrorF("OcBuildingTarget", "error maxHealth {0} is not above 0 for {1}", maxHealth,
                                ObjectName());
        _hasLoggedNoHealth = true;
        return 0.0f;
    }
    return _currentHealth / maxHealth;
}

void OcBuildingTarget::OnCreate() {
    SetTargetGo(&GameObject());
    for (const engine::ObjectRef<CharacterView> &guard : charactersTower) {
        if (CharacterView *found = guard.Get())
            found->SetOcBuildingTarget(this);
    }
}

// Health is filled before the building is registered, so its record starts at full health.
void OcBuildingTarget::Init() {
    _currentHealth = maxHealth;
    Entity()->AddBuildingTarget(this);
}

} // namespace game
