#pragma once
// Melee attack settings: a hit on the one target, or on every unit in a
// sector, after a short random delay; or a timed sweep over the sector,
// right to left, paced by the weapon in hand.

#include "game/characters/attack/AttackSetting.h"
#include "game/characters/attack/IAttackSettings.h"

#include "engine/reactive/Subject.h"

#include <map>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class MeleeAttackSettings final : public AttackSetting, public IAttackSettings {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: the services, then the target list and the sweep order.
    void Construct();
    using AttackSetting::Construct;
    void Inject(engine::Scope &container) override;

    // IAttackSettings
    engine::Observable<engine::Unit> OnBulletHit() const override { return _onBulletHit.AsObservable(); }
    bool ShouldIgnoreRaycastToTarget() const override { return shouldIgnoreRaycastToTarget; }
    float StartAttackRandomDelay() const override { return startAttackRandomDelay; }
    bool ShouldAttackTowerCharactersFirst() const override { return false; }
    bool ShouldUseSplashDamage() const override { return shouldUseSplashDamage; }
    bool ShouldSkipAnimationAttackEvent() const override { return shouldSkipAnimationAttackEvent; }
    float SplashRange() const override;
    float SplashAngle() const override { return splashAngle; }
    void Attack(IAttacking &attacking, ITargetDamage &target, float damage, std::function<void(const HitData &)> onHit,
                WeaponView *weaponView) override;
    void RedefineSplashRange(float value) override { AttackSetting::RedefineSplashRange(value); }

    // The timed sweep: every target is hit in turn, the rightmost first.
    void AttackWithOutEventAnimation(IAttacking &attacking, ITargetDamage &target, float damage,
                                     WeaponView *weaponView);

    // Content fields, in order, with a new object's values.
    bool shouldIgnoreRaycastToTarget = false;
    float startAttackRandomDelay = 0.1f;         // bound of the random start delay, seconds
    bool shouldUseSplashDamage = false;          // every target in the sector instead of the one
    bool shouldSkipAnimationAttackEvent = false; // the timed sweep
    float splashRange = 3.0f;                    // sector radius unless redefined
    float splashAngle = 180.0f;                  // sector angle, degrees

private:
    void AttackFromEvent(const AttackRef<IAttacking> &attacking, const AttackRef<ITargetDamage> &target, float damage,
                         const std::function<void(const HitData &)> &onHit);

    engine::Subject<engine::Unit> _onBulletHit; // never published: melee fires no bullets
    std::vector<ITargetDamage *> _targetDamages;
    // The sweep order by lateral offset; equal offsets keep their insertion order.
    std::multimap<float, ITargetDamage *> _sortedItems;
    bool _hasLoggedNoWeapon = false; // the sweep without a weapon is told once
};

} // namespace game
