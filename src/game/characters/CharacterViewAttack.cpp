// The attack cycle of a unit: from the graph's attack request, through the
// weapon for the targets and the attack clip, to the hit through the
// unit's attack settings.

#include "game/characters/CharacterView.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/CharacterData.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponTypes.h"
#include "game/characters/attack/WeaponView.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

constexpr const char *kOwner = "CharacterView";

// Reads the weapon type that a target's entity asks for. A null entity, no weapon target component
// or an empty Data reference all give EWeaponType::Default, so callers need no checks of their
// own.
EWeaponType WeaponTypeOf(const GameEntity *entity) {
    if (entity == nullptr || !entity->hasWeaponTarget())
        return EWeaponType::Default;
    const OcWeaponTarget *target = entity->weaponTarget().Data.Get();
    return target != nullptr ? target->weaponType : EWeaponType::Default;
}

// False for a null component, for one without a game object and for one whose object is waiting to
// be destroyed, so neither the weapon choice nor the hit settles on a building that is going away.
bool IsStanding(const engine::Component *component) {
    return component != nullptr && component->HasGameObject() && !component->GameObject().IsDestroyPending();
}

// A tower guard on a tower that can be destroyed sends its hits to the tower.
OcBuildingTarget *DestructibleTowerOf(const CharacterView &enemy) {
    // Null means the hit goes to the enemy character itself. GetWeaponTarget and TryAttack both
    // ask this helper, so the weapon chosen and the target struck agree about the tower.
    OcBuildingTarget *tower = enemy.IsTowerCharacter() ? enemy.OcBuildingTarget() : nullptr;
    return tower != nullptr && !tower->IsNonDestructable() ? tower : nullptr;
}

} // namespace

// ---- settings ----

IAttackSettings *CharacterView::GetAttackSetting() const {
    // A held weapon with data decides alone: even when its AttackSettings() is null, the unit's
    // own copy does not step in. That copy serves a unit with no weapon in hand, or with a weapon
    // that has no data.
    if (const WeaponView *weapon = _lastCurrentWeapon.Get(); weapon != nullptr && weapon->WeaponData() != nullptr)
        return weapon->WeaponData()->AttackSettings();
    return _attackSettings.get();
}

// Reads what the selector holds now. Strikes use _lastCurrentWeapon instead, which BeginAttack
// sets once the weapon is shown, so the two can differ while a change is under way.
WeaponView *CharacterView::GetCurrentWeaponModelData() const {
    const GameEntity *entity = Entity();
    if (entity == nullptr || !entity->hasCharacterWeaponSelect())
        return nullptr;
    const CcWeaponSelector *selector = entity->characterWeaponSelect().Data.Get();
    return selector != nullptr ? selector->CurrentWeapon() : nullptr;
}

void CharacterView::InjectAttackSettings(engine::Scope &container) {
    // Dropped first, so each early return below leaves the unit without settings rather than with
    // a copy made from earlier data.
    _attackSettings.reset();
    const IAttackSettings *shared = characterData != nullptr ? characterData->AttackSettings() : nullptr;
    if (shared == nullptr)
        return;
    // A view over a stand-in object copies through the scene of the stand-in's transform.
    const engine::Transform *transform = UnitTransform();
    const engine::SceneManager *scenes = transform != nullptr ? transform->GameObject().Manager() : nullptr;
    if (scenes == nullptr) {
        engine::Log::Error(kOwner, ObjectName() + " is in no scene; its attack settings cannot be copied");
        return;
    }
    // Each unit needs its own copy because the strike methods call RedefineSplashRange on the
    // settings before attacking; on the shared object, one unit's reach could end up in another
    // unit's hit.
    _attackSettings = CloneAttackSettings(*shared, scenes->GetResources().Registry());
    if (_attackSettings != nullptr)
        _attackSettings->Inject(container);
}

float CharacterView::GetDamageValue() const {
    return GetDamageCharactersValue();
}

// ---- the start of an attack ----

void CharacterView::SetAnimationTrigger(const std::string &trigger) {
    // A unit holding a collect process starts no attack.
    if (_collectProcessTween)
        return;
    BeginAttack(trigger);
}

// Fixes the targets, shows the matching weapon and starts the clip. With a weapon selector the
// trigger argument goes unused, because the weapon's data names its own trigger and clip.
void CharacterView::BeginAttack(const std::string &trigger) {
    // The targets are kept as references because the hit may come later, from the clip, and must
    // judge the targets this attack began with. Without a blackboard those of the previous attack
    // stay in place.
    if (const engine::Blackboard *blackboard = Blackboard()) {
        _lastBuildingTarget = blackboard->Get<game::OcBuildingTarget *>(kAttackTargetBuilding);
        _lastEnemyTarget = blackboard->Get<CharacterView *>(kAttackTarget);
        _lastResourceTarget = blackboard->Get<CollectedResource *>(kAttackTargetResource);
    }
    const GameEntity *entity = Entity();
    CcWeaponSelector *selector =
        entity != nullptr && entity->hasCharacterWeaponSelect() ? entity->characterWeaponSelect().Data.Get() : nullptr;
    if (selector != nullptr) {
        // A hide timer left from the previous strike would otherwise put away the weapon that is
        // about to be shown.
        _autoHideTween.Cancel();
        InteractiveObjectExtendProcess *process = nullptr;
        const EWeaponType type = GetWeaponTarget(process);
        const bool isCollect = process != nullptr;
        // The callback may run after this method has returned, so the process and the selector are
        // held as references and looked up again there.
        const engine::ObjectRef<InteractiveObjectExtendProcess> chosen(process);
        const engine::ObjectRef<CcWeaponSelector> holder(selector);
        selector->SetWeaponModel(WeaponTypeName(type), [this, holder, isCollect, chosen] {
            CcWeaponSelector *shown = holder.Get();
            if (shown == nullptr)
                return;
            // Must come before the calls below: ApplyAnimationTrigger takes the weapon's animator
            // from this field, and TryAttack takes the strike's settings from it.
            _lastCurrentWeapon = shown->CurrentWeapon();
            // Collecting goes straight to TryAttack and sets no attack trigger. The choice was
            // stored as a flag, so a process that has vanished meanwhile still leads here, with a
            // null argument.
            if (isCollect) {
                TryAttack(chosen.Get());
                return;
            }
            const WeaponView *weapon = _lastCurrentWeapon.Get();
            if (weapon != nullptr && weapon->WeaponData() != nullptr)
                ApplyAnimationTrigger(weapon->WeaponData()->AnimationTrigger, weapon->WeaponData()->AnimationClipName);
        });
    } else {
        ApplyAnimationTrigger(trigger, AttackDefaultAnimationName);
    }
    // Settings that skip the animation event strike right away. AttackEventFromAnimation tests the
    // opposite condition, so the clip's event does not add a second hit.
    if (const IAttackSettings *settings = GetAttackSetting();
        settings != nullptr && settings->ShouldSkipAnimationAttackEvent())
        TryAttack(nullptr);
}

// Picks the weapon type by target in the order building, resource, enemy. TryAttack goes through
// its targets in the same order, so change both together or the unit will hold a weapon meant for
// something else. The process is filled in for a resource alone and is null otherwise.
EWeaponType CharacterView::GetWeaponTarget(InteractiveObjectExtendProcess *&process) const {
    process = nullptr;
    if (game::OcBuildingTarget *building = _lastBuildingTarget.Get(); IsStanding(building))
        return WeaponTypeOf(building->Entity());
    CollectedResource *resource = _lastResourceTarget.Get();
    const GameEntity *entity = Entity();
    const bool isHarvester = entity != nullptr && entity->hasCharacterResourceHarvest();
    // A harvester takes the resource at any distance, even with an enemy closer by.
    bool chooseResource = resource != nullptr && isHarvester;
    // The main player takes whichever is closer: a resource at 2 beats an enemy at 3. At equal
    // distance the enemy wins, since the comparison is strict.
    if (!chooseResource && resource != nullptr && IsMainPlayer()) {
        const CharacterView *enemy = _lastEnemyTarget.Get();
        const glm::vec3 self = GetTransform().Position();
        chooseResource = enemy == nullptr || glm::distance(resource->GetTransform().Position(), self) <
                                                 glm::distance(enemy->GetTransform().Position(), self);
    }
    if (chooseResource) {
        process = resource->GetInteractiveObjectExtendProcess();
        return resource->GetWeaponTarget();
    }
    const CharacterView *enemy = _lastEnemyTarget.Get();
    if (enemy == nullptr || enemy->IsDeath())
        return EWeaponType::Default;
    if (const game::OcBuildingTarget *tower = DestructibleTowerOf(*enemy))
        return WeaponTypeOf(tower->Entity());
    return WeaponTypeOf(enemy->Entity());
}

void CharacterView::ApplyAnimationTrigger(const std::string &trigger, const std::string &clipName) {
    const float attackSpeed = AttackSpeed();
    // The clip's timing is adjusted to the attack speed before the triggers are set, so the attack
    // starts with the right timing. Helpers on inactive objects are passed over.
    for (const engine::ObjectRef<AnimationHelper> &ref : _animationHelpers) {
        if (AnimationHelper *helper = ref.Get(); helper != nullptr && helper->GameObject().ActiveInHierarchy())
            helper->RecalculateAttackTime(attackSpeed, clipName);
    }
    const WeaponView *weapon = _lastCurrentWeapon.Get();
    engine::Animator *weaponAnimator = weapon != nullptr ? weapon->Animator() : nullptr;
    for (const engine::ObjectRef<engine::Animator> &ref : _animators) {
        engine::Animator *animator = ref.Get();
        if (animator == nullptr || !animator->GameObject().ActiveInHierarchy())
            continue;
        if (AnimationHelperStatic::HasParameter(animator, trigger))
            animator->SetTrigger(trigger);
        // Sits inside the loop after the activity check, so the weapon's animator is triggered
        // only when the unit has an active animator of its own.
        if (weaponAnimator != nullptr && AnimationHelperStatic::HasParameter(weaponAnimator, trigger))
            weaponAnimator->SetTrigger(trigger);
    }
}

// ---- the hit ----

void CharacterView::AttackEventFromAnimation() {
    // Null settings still go on to TryAttack, because a resource can be damaged without them; see
    // AttackResource.
    const IAttackSettings *settings = GetAttackSetting();
    if (settings == nullptr || !settings->ShouldSkipAnimationAttackEvent())
        TryAttack(nullptr);
}

// Resolves the hit against the targets stored by BeginAttack. The process argument does not select
// the target; a non-null one only keeps the auto-hide timer from being started here.
void CharacterView::TryAttack(InteractiveObjectExtendProcess *process) {
    // The unit may have died between the start of the attack and the moment of the hit.
    if (IsDeath())
        return;
    if (process == nullptr)
        CheckAutoHide(true);
    // Checked again at the hit: a building that has gone since the attack began lets the strike
    // pass on to the resource or the enemy.
    if (game::OcBuildingTarget *building = _lastBuildingTarget.Get(); IsStanding(building)) {
        AttackBuilding(*building);
        return;
    }
    CollectedResource *resource = _lastResourceTarget.Get();
    const GameEntity *entity = Entity();
    if (!IsMainPlayer() && entity != nullptr && entity->hasCharacterResourceHarvest() && resource != nullptr) {
        TryCollectResources(*resource, false);
        return;
    }
    if (IsMainPlayer()) {
        // Sent before the target is settled, so the feedback plays even when there turns out to be
        // nothing to hit.
        if (_signalBus != nullptr)
            _signalBus->Fire(SignalPlayFeedback{feedbackAttack.Get()});
        const CharacterView *enemy = _lastEnemyTarget.Get();
        if (resource != nullptr) {
            const glm::vec3 self = GetTransform().Position();
            if (enemy == nullptr || glm::distance(resource->GetTransform().Position(), self) <
                                        glm::distance(enemy->GetTransform().Position(), self)) {
                TryCollectResources(*resource, false);
                return;
            }
        }
    }
    CharacterView *enemy = _lastEnemyTarget.Get();
    if (enemy == nullptr || enemy->IsDeath())
        return;
    if (game::OcBuildingTarget *tower = DestructibleTowerOf(*enemy))
        AttackBuilding(*tower);
    else
        AttackCharacter(*enemy);
}

// Null tells the building and character strikes to stop, while AttackResource then deals its
// damage directly. A unit without settings and without a weapon gets null with no log entry.
IAttackSettings *CharacterView::SettingsForStrike() {
    IAttackSettings *settings = GetAttackSetting();
    const WeaponView *weapon = _lastCurrentWeapon.Get();
    if (settings == nullptr && weapon != nullptr && weapon->WeaponData() != nullptr && !_hasLoggedNoWeaponSettings) {
        // Content without settings on a weapon: said once per unit, every strike is skipped.
        engine::Log::Error(kOwner, "the weapon " + weapon->WeaponData()->Id() + " in the hand of " + ObjectName() +
                                       " has no attack settings; its strikes are skipped");
        _hasLoggedNoWeaponSettings = true;
    }
    return settings;
}

// Common start of the building and character strikes: reads the reach and passes it to the
// settings for their splash range. Null means no strike, and reach then keeps the caller's value.
IAttackSettings *CharacterView::PrepareStrike(float &reach) {
    IAttackSettings *settings = SettingsForStrike();
    const engine::Blackboard *blackboard = Blackboard();
    if (settings == nullptr || blackboard == nullptr)
        return nullptr;
    reach = blackboard->Get<float>("AttackDistance");
    settings->RedefineSplashRange(reach);
    return settings;
}

void CharacterView::AttackBuilding(game::OcBuildingTarget &building) {
    float reach = 0.0f;
    IAttackSettings *settings = PrepareStrike(reach);
    if (settings == nullptr)
        return;
    const float distance = glm::distance(GetTransform().Position(), building.GetTransform().Position());
    // The offset extends the reach to buildings measured from their position: at distance 5 with
    // offset 2 and reach 3, 5 - 2 is not above 3, so the hit lands.
    if (distance - building.AttackDistanceOffset() > reach)
        return;
    settings->Attack(*this, building, GetDamageValue(), nullptr, _lastCurrentWeapon.Get());
}

void CharacterView::AttackCharacter(CharacterView &enemy) {
    float reach = 0.0f;
    IAttackSettings *settings = PrepareStrike(reach);
    if (settings == nullptr || glm::distance(GetTransform().Position(), enemy.GetTransform().Position()) > reach)
        return;
    // Needs no null check: PrepareStrike returns null settings when there is no blackboard, and
    // that case has already returned.
    const engine::Blackboard *blackboard = Blackboard();
    float damage = GetDamageValue();
    if (blackboard->Get<CharacterView *>("PriorityTarget") != nullptr)
        damage *= blackboard->Get<float>("PriorityTargetAttackMultiplier");
    settings->Attack(*this, enemy, damage, nullptr, _lastCurrentWeapon.Get());
}

// Makes no distance check of its own. Damage and range come from the object values DamageObjects
// and CollectDistance, not from those used against characters; without a blackboard both are zero.
void CharacterView::AttackResource(CollectedResource &resource) {
    const engine::Blackboard *blackboard = Blackboard();
    const float damage = blackboard != nullptr ? blackboard->Get<float>("DamageObjects") : 0.0f;
    IAttackSettings *settings = SettingsForStrike();
    if (settings == nullptr) {
        // Without settings the damage goes straight to the resource, so gathering works for a unit
        // that has none.
        resource.ApplyDamage(damage, this);
        return;
    }
    settings->RedefineSplashRange(blackboard != nullptr ? blackboard->Get<float>("CollectDistance") : 0.0f);
    settings->Attack(*this, resource, damage, nullptr, _lastCurrentWeapon.Get());
}

// ---- the weapon's auto-hide ----

void CharacterView::CheckAutoHide(bool useDuration) {
    const GameEntity *entity = Entity();
    CcWeaponSelector *selector =
        entity != nullptr && entity->hasCharacterWeaponSelect() ? entity->characterWeaponSelect().Data.Get() : nullptr;
    if (selector == nullptr || !selector->AutohideAfterAttack())
        return;
    if (_sceneController != nullptr && _sceneController->IsTravelLevel())
        return;
    // Without the duration the weapon is hidden at once, and a timer that is already running is
    // left alone.
    if (!useDuration) {
        selector->HideActiveWeapon(nullptr);
        return;
    }
    // Each strike restarts the wait: with a duration of 2 seconds, strikes at 0 and 1.5 hide the
    // weapon at 3.5. Cancelling comes before the scheduler check, so an old timer ends even if no
    // new one can start.
    _autoHideTween.Cancel();
    if (_scheduler == nullptr)
        return;
    // The timer holds a reference to the selector, not the unit, and does nothing if the selector
    // is gone by then.
    const engine::ObjectRef<CcWeaponSelector> holder(selector);
    _autoHideTween = _scheduler->Delay(selector->DurationAutohideAfterAttack(), engine::TimeKind::Scaled, [holder] {
        if (CcWeaponSelector *shown = holder.Get())
            shown->HideActiveWeapon(nullptr);
    });
}

} // namespace game
