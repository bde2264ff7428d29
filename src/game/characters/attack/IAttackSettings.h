#pragma once
// How an attacker attacks: melee (one target, a sector splash or a timed
// sweep) or ranged (bullets, scatter and splash). A settings object belongs
// to its holder (a unit, a weapon model, a building) and reuses its working
// lists from one attack to the next.

#include "game/characters/HitData.h"

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

#include <functional>
#include <memory>

namespace engine {
class Scope;
class TypeRegistry;
} // namespace engine

namespace game {

class IAttacking;
class ITargetDamage;
class WeaponView;

class IAttackSettings {
public:
    virtual ~IAttackSettings() = default;

    // One event per bullet hit.
    virtual engine::Observable<engine::Unit> OnBulletHit() const = 0;
    virtual bool ShouldIgnoreRaycastToTarget() const = 0;
    // Bound of the random start delay, seconds.
    virtual float StartAttackRandomDelay() const = 0;
    virtual bool ShouldAttackTowerCharactersFirst() const = 0;
    virtual bool ShouldUseSplashDamage() const = 0;
    // The hit is timed by the settings, not by the attack clip's event.
    virtual bool ShouldSkipAnimationAttackEvent() const = 0;
    virtual float SplashRange() const = 0;
    // Degrees.
    virtual float SplashAngle() const = 0;
    // Starts one attack; `onHit` and `weaponView` may be empty.
    virtual void Attack(IAttacking &attacking, ITargetDamage &target, float damage,
                        std::function<void(const HitData &)> onHit, WeaponView *weaponView) = 0;
    // Overrides the splash range for the next attacks.
    virtual void RedefineSplashRange(float value) = 0;

    // The holder's injection: the services from the scope, new working lists
    // (and, for bullets, a new hit stream).
    virtual void Inject(engine::Scope &container) = 0;
};

// A deep copy of the settings' content fields, not yet injected; none (and a
// log line) for a type the registry does not know.
std::unique_ptr<IAttackSettings> CloneAttackSettings(const IAttackSettings &settings,
                                                     const engine::TypeRegistry &registry);

} // namespace game
