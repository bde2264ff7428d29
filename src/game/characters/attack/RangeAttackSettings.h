#pragma once
// Ranged attack settings: a volley of bullets from the attacker's spawn
// point, scattered around the aim point, each hitting its target or, with
// splash, everything around the hit point.

#include "game/characters/attack/AttackSetting.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/characters/attack/RangeAttackSettingsDto.h"

#include "engine/reactive/Subject.h"
#include "engine/tween/KeyedCurve.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class BulletFly;
class PoolController;

class RangeAttackSettings : public AttackSetting, public IAttackSettings {
public:
    static constexpr float BulletDestroyDelay = 0.1f; // seconds from a hit to the bullet's removal
    static constexpr float VfxHitDestroyDelay = 3.0f; // lifetime of a hit effect, seconds

    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: the services, then a new bullet-hit stream and target list.
    void Construct(PoolController &poolController);
    using AttackSetting::Construct;
    void Inject(engine::Scope &container) override;

    // IAttackSettings
    engine::Observable<engine::Unit> OnBulletHit() const override { return _onBulletHit->AsObservable(); }
    bool ShouldIgnoreRaycastToTarget() const override { return shouldIgnoreRaycastToTarget; }
    float StartAttackRandomDelay() const override { return startAttackRandomDelay; }
    bool ShouldAttackTowerCharactersFirst() const override { return true; }
    bool ShouldUseSplashDamage() const override { return shouldUseSplashDamage; }
    bool ShouldSkipAnimationAttackEvent() const override { return shouldSkipAnimationAttackEvent; }
    // Its own range: a redefined one is ignored.
    float SplashRange() const override { return splashRange; }
    float SplashAngle() const override { return 360.0f; }
    void Attack(IAttacking &attacking, ITargetDamage &target, float damage, std::function<void(const HitData &)> onHit,
                WeaponView *weaponView) override;
    void RedefineSplashRange(float value) override { AttackSetting::RedefineSplashRange(value); }

    const engine::KeyedCurve &AnimationCurve() const { return animationCurve; }
    const engine::Template *Bullet() const { return _bullet; }
    const engine::Template *SplashVfx() const { return splashVfx; }

    // The ballista's tuning.
    void SetBulletsCount(int value) { builletsCount = value; }
    void SetScatter(int value) { scatter = static_cast<float>(value); }
    void SetSplashRange(float value) { splashRange = value; }

    // Fires one bullet from `spawnPoint` at the target.
    void InitBullet(const glm::vec3 &spawnPoint, IAttacking &attacking, ITargetDamage &target,
                    const engine::EntityRef<GameEntity> &entity, const DamageData &data,
                    std::function<void(const HitData &)> onHit);
    // A bullet's hit: the event, the damage at the bullet, the bullet's removal.
    const std::vector<ITargetDamage *> &OnHit(BulletFly &bullet, const RangeAttackSettingsDto &dto);
    // The damage of one bullet at the hit point; the targets it hit.
    const std::vector<ITargetDamage *> &ApplyDamage(const RangeAttackSettingsDto &dto, const glm::vec3 &hitPoint,
                                                    const glm::vec3 &hitDirection);

    // Content fields, in order, with a new object's values.
    engine::KeyedCurve animationCurve;      // flight height over the flight
    engine::KeyedCurve speedAnimationCurve; // speed factor over the flight
    bool shouldIgnoreRaycastToTarget = false;
    float startAttackRandomDelay = 0.1f;
    const engine::Template *_bullet = nullptr; // carries a BulletFly
    int builletsCount = 1;                     // bullets per volley; below 0 none
    float scatter = 0.0f;                      // radius of the random aim offset
    float speed = 5.0f;
    float maxLifeTime = 5.0f; // an unfinished bullet goes after this
    bool alwaysHit = false;
    const engine::Template *vfxHit = nullptr;
    bool shouldUseSplashDamage = false; // everything around the hit point
    bool shouldSkipAnimationAttackEvent = false;
    float splashRange = 1.0f;
    const engine::Template *splashVfx = nullptr;

private:
    // Renewed at each injection: the holder's new hit stream.
    std::unique_ptr<engine::Subject<engine::Unit>> _onBulletHit = std::make_unique<engine::Subject<engine::Unit>>();
    PoolController *_poolController = nullptr;
    std::vector<ITargetDamage *> _targetDamages;
    // Bullets in flight hold it weakly: a hit after the settings are gone does nothing.
    std::shared_ptr<const bool> _lifeToken = std::make_shared<const bool>(true);
};

} // namespace game
