#pragma once
// Placeholder: how an attacker attacks (melee or ranged). The attack
// cycle's owner replaces it.

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"

#include <functional>

namespace engine {
class Scope;
}

namespace game {

class IAttacking;
class ITargetDamage;
class WeaponView;
struct HitData;

class IAttackSettings {
public:
    virtual ~IAttackSettings() = default;

    virtual engine::Observable<engine::Unit> OnBulletHit() const = 0;
    virtual bool ShouldIgnoreRaycastToTarget() const = 0;
    virtual float StartAttackRandomDelay() const = 0;
    virtual bool ShouldAttackTowerCharactersFirst() const = 0;
    virtual bool ShouldUseSplashDamage() const = 0;
    virtual bool ShouldSkipAnimationAttackEvent() const = 0;
    virtual float SplashRange() const = 0;
    virtual float SplashAngle() const = 0;
    virtual void Attack(IAttacking &attacking, ITargetDamage &target, float damage,
                        std::function<void(const HitData &)> onHit, WeaponView *weaponView) = 0;
    virtual void RedefineSplashRange(float value) = 0;
    // The holder's injection renews the settings' services and working lists.
    virtual void Inject(engine::Scope &container) = 0;
};

} // namespace game
