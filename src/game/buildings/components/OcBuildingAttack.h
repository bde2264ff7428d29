#pragma once
// A building that shoots at opposing units within its reach (a tower).

#include "game/characters/attack/IAttackSettings.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/Owned.h"

namespace game {

class OcBuildingAttack : public ObjectComponent {
public:
    // Injection: the attack settings get their services.
    void Inject(engine::Scope &container) override;
    void Construct(engine::Scope &container);

    IAttackSettings *AttackSetting() const { return attackSetting.Get(); }
    float AttackDistance() const { return attackDistance; }
    float AttackSpeed() const { return attackSpeed; }
    float Damage() const { return damage; }

    engine::Owned<IAttackSettings> attackSetting; // one per building
    float attackDistance = 5.0f;                  // reach in the ground plane
    float attackSpeed = 2.0f;                     // seconds between shots
    float damage = 5.0f;                          // per shot

protected:
    void Init() override;
};

} // namespace game
