/*
 * Fires volleys of pooled bullets and turns each bullet's hit into damage. An attack waits out a
 * random delay, launches its bullets from the attacker's spawn point and listens for the hit of
 * each. A hit signals the bullet-hit stream, applies the damage where the bullet is and then
 * removes the bullet. The flight's values travel with the bullet, while the targets hit are
 * gathered in one list shared by all bullets, so that list holds only until the next hit. The pool
 * service has to be injected before the first shot, or no bullet is made.
 */
#include "game/characters/attack/RangeAttackSettings.h"

#include "game/characters/attack/BulletFly.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/PoolController.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/KeyedCurveField.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "RangeAttackSettings";

} // namespace

void RangeAttackSettings::RegisterType(engine::TypeRegistry &registry) {
    engine::RegisterCurveKeyType(registry);
    registry.Type<RangeAttackSettings>("RangeAttackSettings")
        .Implements<IAttackSettings>()
        .Field("animationCurve", &RangeAttackSettings::animationCurve)
        .Field("speedAnimationCurve", &RangeAttackSettings::speedAnimationCurve)
        .Field("shouldIgnoreRaycastToTarget", &RangeAttackSettings::shouldIgnoreRaycastToTarget)
        .Field("startAttackRandomDelay", &RangeAttackSettings::startAttackRandomDelay)
        .Field("_bullet", &RangeAttackSettings::_bullet)
        .Field("builletsCount", &RangeAttackSettings::builletsCount)
        .Field("scatter", &RangeAttackSettings::scatter)
        .Field("speed", &RangeAttackSettings::speed)
        .Field("maxLifeTime", &RangeAttackSettings::maxLifeTime)
        .Field("alwaysHit", &RangeAttackSettings::alwaysHit)
        .Field("vfxHit", &RangeAttackSettings::vfxHit)
        .Field("shouldUseSplashDamage", &RangeAttackSettings::shouldUseSplashDamage)
        .Field("shouldSkipAnimationAttackEvent", &RangeAttackSettings::shouldSkipAnimationAttackEvent)
        .Field("splashRange", &RangeAttackSettings::splashRange)
        .Field("splashVfx", &RangeAttackSettings::splashVfx);
}

void RangeAttackSettings::Construct(PoolController &poolController) {
    _poolController = &poolController;
    // The stream is replaced, so a subscription made before injection hears none of the later
    // hits; observers have to subscribe afterwards.
    _onBulletHit = std::make_unique<engine::Subject<engine::Unit>>();
    _targetDamages = {};
}

void RangeAttackSettings::Inject(engine::Scope &container) {
    ConstructFrom(container, kOwner);
    if (auto *pools = container.TryResolve<PoolController>())
        Construct(*pools);
    else
        engine::Log::Error(kOwner, "the scope has no pool service; no bullet can be fired");
}

void RangeAttackSettings::Attack(IAttacking &attacking, ITargetDamage &target, float damage,
                                 std::function<void(const HitData &)> onHit, WeaponView *) {
    DelayBeforeAttack(startAttackRandomDelay, [this, attacker = AttackRef<IAttacking>(&attacking),
                                               aimed = AttackRef<ITargetDamage>(&target), damage,
                                               onHit = std::move(onHit)] {
        IAttacking *shooter = attacker.Get();
        ITargetDamage *goal = aimed.Get();
        // The whole volley is dropped if the attacker, its transform or the target is gone once
        // the delay has passed. The spawn point is read only now, so the bullets start from where
        // the attacker has moved to.
        if (shooter == nullptr || shooter->AttackingTransform() == nullptr || goal == nullptr)
            return;
        const engine::Transform *spawnPoint = shooter->BulletSpawnPoint();
        if (spawnPoint == nullptr) {
            engine::Log::Error(kOwner, "error not set BulletSpawnPoint for " + AttackerName(*shooter));
            return;
        }
        // A negative count fires nothing, while zero is raised to one further down: -1 gives no
        // bullet, 0 gives one and 3 gives three.
        if (builletsCount < 0)
            return;
        const glm::vec3 spawnPosition = spawnPoint->Position();
        // Only the volley's first hit reaches the caller.
        auto isReported = std::make_shared<bool>(false);
        // Each bullet's subscription gets its own copy of this function, so the flag is shared
        // through a pointer. A bool captured by value would let every bullet of the volley report
        // once.
        auto reportFirst = [isReported, onHit](const HitData &hit) {
            if (*isReported)
                return;
            *isReported = true;
            if (onHit)
                onHit(hit);
        };
        const int count = std::max(builletsCount, 1);
        // The empty entity reference means that no entity's destruction can cancel the damage of
        // these bullets.
        for (int i = 0; i < count; ++i)
            InitBullet(spawnPosition, *shooter, *goal, {}, DamageData{damage, shooter}, reportFirst);
    });
}

void RangeAttackSettings::InitBullet(const glm::vec3 &spawnPoint, IAttacking &attacking, ITargetDamage &target,
                                     const engine::EntityRef<GameEntity> &entity, const DamageData &data,
                                     std::function<void(const HitData &)> onHit) {
    // This method can also be called directly, so it tests the target itself instead of relying on
    // the checks in Attack.
    if (AttackRef<ITargetDamage>(&target).Get() == nullptr)
        return;
    if (_poolController == nullptr) {
        engine::Log::Error(kOwner, "error : _poolController == null");
        return;
    }
    if (_bullet == nullptr) {
        engine::Log::Error(kOwner, "no bullet template is set; " + AttackerName(attacking) + " fires nothing");
        return;
    }
    engine::SceneObject *copy = _poolController->SpawnPool(_bullet, maxLifeTime);
    if (copy == nullptr)
        return;
    auto *bullet = copy->GetComponentInChildren<BulletFly>(true);
    if (bullet == nullptr) {
        engine::Log::Error(kOwner, "the bullet template " + copy->Name() + " has no bullet component; it is removed");
        engine::Destroy(*copy);
        return;
    }
    copy->GetTransform().SetPosition(spawnPoint);

    const AttackRef<IAttacking> attacker(&attacking);
    const AttackRef<ITargetDamage> aimed(&target);
    // The handler below captures a raw this. The token dies with the settings, so locking it first
    // tells whether this may still be touched.
    std::weak_ptr<const bool> settings = _lifeToken;
    const engine::ObjectRef<BulletFly> bulletRef(bullet);
    // The subscription is made before Init starts the flight, so that no hit can arrive without a
    // handler. It is tied to the bullet's lifetime and ends with it.
    bullet->OnHit()
        .Subscribe([this, settings, bulletRef, attacker, aimed,
                    onHit = std::move(onHit)](const RangeAttackSettingsDto &flight) {
            auto alive = settings.lock();
            BulletFly *flying = bulletRef.Get();
            if (!alive || flying == nullptr)
                return; // the shooter's settings went with it
            // The flight's pointers are read again: the shooter or the target may be gone by now.
            RangeAttackSettingsDto dto = flight;
            dto.Attacking = attacker.Get();
            dto.DamageData.Damaging = dto.Attacking;
            dto.TargetDamage = aimed.Get();
            const std::vector<ITargetDamage *> &targets = OnHit(*flying, dto);
            if (onHit)
                onHit(HitData{dto.DamageData, &targets});
        })
        .AddTo(bullet->Lifetime());

    // The random point is flattened to the x-y plane: with a scatter of 2, the point (0.5, -0.25,
    // 0.8) becomes the offset (1, -0.5, 0).
    glm::vec3 offset = engine::Random::InsideUnitSphere() * scatter;
    offset.z = 0.0f;
    RangeAttackSettingsDto dto;
    dto.DamageData = data;
    dto.Entity = entity;
    dto.Attacking = &attacking;
    dto.TargetDamage = &target;
    dto.TargetDamageOffset = offset;
    dto.Speed = speed;
    dto.AlwaysHit = alwaysHit;
    // The side is fixed at launch, so a splash can still tell friend from foe after the attacker
    // is gone. The author of the damage decides it, and the attacker only when there is no author.
    dto.AttackerIsEnemy = data.Damaging != nullptr ? data.Damaging->IsEnemy() : attacking.IsEnemy();
    dto.AnimationCurve = animationCurve;
    dto.SpeedAnimationCurve = speedAnimationCurve;
    bullet->Init(dto);
}

const std::vector<ITargetDamage *> &RangeAttackSettings::OnHit(BulletFly &bullet, const RangeAttackSettingsDto &dto) {
    // Observers are told before any damage is dealt, and also when ApplyDamage then finds the hit
    // cancelled.
    _onBulletHit->OnNext(engine::Unit{});
    const engine::Transform &transform = bullet.GetTransform();
    // The direction is reversed so that the hit effect faces back along the bullet's flight.
    const std::vector<ITargetDamage *> &targets = ApplyDamage(dto, transform.Position(), -transform.Forward());
    // The bullet component is switched off at once, while its object stays for BulletDestroyDelay
    // before it is removed.
    bullet.SetEnabled(false);
    if (engine::SceneManager *scenes = bullet.GameObject().Manager())
        scenes->Destroy(bullet.GameObject(), BulletDestroyDelay);
    return targets;
}

const std::vector<ITargetDamage *> &RangeAttackSettings::ApplyDamage(const RangeAttackSettingsDto &dto,
                                                                     const glm::vec3 &hitPoint,
                                                                     const glm::vec3 &hitDirection) {
    _targetDamages.clear();
    const GameEntity *entity = dto.Entity.Get();
    // No entity at all cancels nothing. A reference that was set cancels the hit once its entity
    // is gone or marked as destroyed.
    const bool isCancelled = !dto.Entity.IsEmpty() && (entity == nullptr || entity->isDestroyed());
    // A target lost in flight ends the hit even with splash: nobody around is damaged, no effect
    // is spawned and the caller gets an empty list.
    if (dto.TargetDamage == nullptr || isCancelled)
        return _targetDamages;
    if (shouldUseSplashDamage) {
        // Units and buildings come from separate queries. Both are copied into the list before the
        // first damage is dealt, so a kill cannot change who is found.
        const auto &units = GetNearestEnemiesByRange(hitPoint, dto.AttackerIsEnemy, splashRange);
        _targetDamages.assign(units.begin(), units.end());
        const auto &buildings = GetBuildingsByRange(hitPoint, splashRange, dto.DamageData);
        _targetDamages.insert(_targetDamages.end(), buildings.begin(), buildings.end());
        for (ITargetDamage *hit : _targetDamages)
            hit->ApplyDamage(dto.DamageData);
        if (splashVfx != nullptr && _poolController != nullptr) {
            if (engine::SceneObject *effect =
                    _poolController->Spawn(splashVfx, nullptr, _poolController->VfxDefaultLifeTime()))
                effect->GetTransform().SetPosition(hitPoint);
        }
    } else {
        _targetDamages.push_back(dto.TargetDamage);
        dto.TargetDamage->ApplyDamage(dto.DamageData);
    }
    if (vfxHit != nullptr && _poolController != nullptr) {
        if (engine::SceneObject *effect = _poolController->Spawn(vfxHit, nullptr, VfxHitDestroyDelay)) {
            effect->GetTransform().SetPosition(hitPoint);
            // Normalizing a vector of zero length would give an invalid rotation, so without a
            // usable direction the effect keeps the one it was spawned with.
            if (glm::length(hitDirection) > 1e-6f)
                effect->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(hitDirection), glm::vec3(0, 1, 0)));
        }
    }
    return _targetDamages;
}

} // namespace game
