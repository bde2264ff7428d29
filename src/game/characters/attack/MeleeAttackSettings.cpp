/*
 * Deals melee damage along one of two paths, chosen at each attack. The event path waits out a
 * random delay, then gathers its targets, damages them in one pass and reports them through the
 * caller's callback. The timed path gathers its targets at once, sorts them across the attacker's
 * facing and schedules one delayed hit for each. Both fill the same target list, so its contents
 * hold only until the next attack starts.
 */
#include "game/characters/attack/MeleeAttackSettings.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/config/collectables/CollectedResource.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"

namespace game {
namespace {

constexpr const char *kOwner = "MeleeAttackSettings";

} // namespace

void MeleeAttackSettings::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<MeleeAttackSettings>("MeleeAttackSettings")
        .Implements<IAttackSettings>()
        .Field("shouldIgnoreRaycastToTarget", &MeleeAttackSettings::shouldIgnoreRaycastToTarget)
        .Field("startAttackRandomDelay", &MeleeAttackSettings::startAttackRandomDelay)
        .Field("shouldUseSplashDamage", &MeleeAttackSettings::shouldUseSplashDamage)
        .Field("shouldSkipAnimationAttackEvent", &MeleeAttackSettings::shouldSkipAnimationAttackEvent)
        .Field("splashRange", &MeleeAttackSettings::splashRange)
        .Field("splashAngle", &MeleeAttackSettings::splashAngle);
}

void MeleeAttackSettings::Construct() {
    _targetDamages = {};
    _sortedItems = {};
}

void MeleeAttackSettings::Inject(engine::Scope &container) {
    ConstructFrom(container, kOwner);
    Construct();
}

float MeleeAttackSettings::SplashRange() const {
    // Zero stands for "not redefined". With a splashRange of 3, a redefinition of 5 gives 5 and
    // one of 0 gives 3.
    return RedefinedSplashRange() != 0.0f ? RedefinedSplashRange() : splashRange;
}

void MeleeAttackSettings::Attack(IAttacking &attacking, ITargetDamage &target, float damage,
                                 std::function<void(const HitData &)> onHit, WeaponView *weaponView) {
    _targetDamages.clear();
    if (shouldSkipAnimationAttackEvent) {
        // onHit is not handed on: the sweep's hits land one by one later, and this path makes no
        // report to the caller.
        AttackWithOutEventAnimation(attacking, target, damage, weaponView);
        return;
    }
    // The attacker and the target are held as references that can be tested later, since either
    // may be gone when the delay ends.
    DelayBeforeAttack(startAttackRandomDelay,
                      [this, attacker = AttackRef<IAttacking>(&attacking), aimed = AttackRef<ITargetDamage>(&target),
                       damage, onHit = std::move(onHit)] { AttackFromEvent(attacker, aimed, damage, onHit); });
}

void MeleeAttackSettings::AttackFromEvent(const AttackRef<IAttacking> &attacking,
                                          const AttackRef<ITargetDamage> &target, float damage,
                                          const std::function<void(const HitData &)> &onHit) {
    ITargetDamage *aimed = target.Get();
    IAttacking *attacker = attacking.Get();
    if (aimed == nullptr || attacker == nullptr)
        return;
    const DamageData data{damage, attacker};
    // Another attack may have filled the list during the delay. An attacker that is no character
    // and has no transform assigns nothing below, so old targets would otherwise be hit again.
    _targetDamages.clear();
    if (shouldUseSplashDamage) {
        // A character strikes only within its splash angle; another attacker strikes all around
        // its position. In both cases the aimed target is hit only if the query finds it.
        if (auto *unit = dynamic_cast<CharacterView *>(attacker)) {
            const auto &found = GetNearestEnemiesByRangeAngle(*unit, SplashRange(), splashAngle);
            _targetDamages.assign(found.begin(), found.end());
        } else if (const engine::Transform *transform = attacker->AttackingTransform()) {
            const auto &found = GetNearestEnemiesByRange(transform->Position(), attacker->IsEnemy(), SplashRange());
            _targetDamages.assign(found.begin(), found.end());
        }
        for (ITargetDamage *hit : _targetDamages)
            hit->ApplyDamage(data);
    } else {
        _targetDamages.push_back(aimed);
        aimed->ApplyDamage(data);
    }
    // The report points at the member list, which the next attack clears, so a receiver that needs
    // the targets later must copy them. A splash that found nobody is still reported, with an
    // empty list.
    if (onHit)
        onHit(HitData{data, &_targetDamages});
}

void MeleeAttackSettings::AttackWithOutEventAnimation(IAttacking &attacking, ITargetDamage &target, float damage,
                                                      WeaponView *weaponView) {
    // The value is used as the length of the whole attack, so a larger one makes the sweep slower.
    const float duration = attacking.AttackSpeed();
    _sortedItems.clear();
    const WeaponData *weapon = weaponView != nullptr ? weaponView->WeaponData() : nullptr;
    const engine::Transform *transform = attacking.AttackingTransform();
    if (weapon == nullptr || transform == nullptr) {
        // The weapon in hand times the sweep; without one there is nothing to time.
        if (!_hasLoggedNoWeapon)
            engine::Log::Error(kOwner, "the timed sweep of " + AttackerName(attacking) +
                                           " needs a weapon in hand; the attack is skipped");
        _hasLoggedNoWeapon = true;
        return;
    }
    const glm::vec3 position = transform->Position();
    const glm::vec3 forward = transform->Forward();

    _targetDamages.clear();
    // Aiming at a resource turns the sweep into mining: the resources in the sector are gathered
    // instead of enemies.
    if (shouldUseSplashDamage && dynamic_cast<CollectedResource *>(&target) != nullptr) {
        const auto &found = GetNearestMiningResourcesByRangeAngle(position, forward, SplashRange(), splashAngle);
        _targetDamages.assign(found.begin(), found.end());
    } else if (shouldUseSplashDamage) {
        if (auto *unit = dynamic_cast<CharacterView *>(&attacking)) {
            const auto &found = GetNearestEnemiesByRangeAngle(*unit, SplashRange(), splashAngle);
            _targetDamages.assign(found.begin(), found.end());
        }
        // The aimed building is added next to the units found, so a sweep at a building has
        // something to hit with no enemy in the sector.
        if (dynamic_cast<OcBuildingTarget *>(&target) != nullptr)
            _targetDamages.push_back(&target);
    } else {
        _targetDamages.push_back(&target);
    }
    if (_targetDamages.empty())
        return;

    for (ITargetDamage *hit : _targetDamages) {
        // The key is the ground-plane cross product of offset and facing. Facing (0, 0, 1), a
        // target 2 along x gets 2 and one at -2 gets -2.
        const glm::vec3 offset = hit->TargetGo().GetTransform().Position() - position;
        const float key = offset.x * forward.z - offset.z * forward.x; // grows to the attacker's right
        _sortedItems.emplace(key, hit);
    }
    const float post = duration * weapon->DurationPostAttackPercent * 0.01f;
    const float windup = duration * weapon->DurationWindupAttackPercents * 0.01f;
    // The hits share the time between windup and post attack. A duration of 2 with 30 percent for
    // each leaves 0.8, so two targets get a step of 0.4.
    const float step = (duration - windup - post) / static_cast<float>(_sortedItems.size());
    const AttackRef<IAttacking> attacker(&attacking);
    int index = 1;
    // The map runs from the leftmost target up while the delays shrink. In the same example the
    // left one is hit at 1.4 - 0.4 = 1.0 and the right one at 1.4 - 0.8 = 0.6, just as the windup
    // ends.
    for (const auto &[key, hit] : _sortedItems) {
        const float delay = (duration - post) - static_cast<float>(index++) * step;
        // Not tied to the attacker: a started sweep lands even when it is gone.
        engine::TweenRunner::Main().DelayedCall(delay, [aimed = AttackRef<ITargetDamage>(hit), attacker, damage] {
            // A target that is gone loses only its own hit. The attacker may read as null here,
            // and the damage is then dealt without an author.
            if (ITargetDamage *target = aimed.Get())
                target->ApplyDamage(DamageData{damage, attacker.Get()});
        });
    }
}

} // namespace game
