/*
 * Swaps a character's weapon models as a chain of delayed steps. SetWeaponModel passes the lookup
 * and show of the new model as the completion of HideActiveWeapon, and each stage waits for the
 * length of its animation through After. The weapon in hand is shared state: the hide step clears
 * it and the show sets it. With a hide of 0.3 and a show of 0.5 seconds, the caller's callback
 * runs after about 0.8 game seconds.
 */
#include "game/characters/attack/CcWeaponSelector.h"

#include "game/characters/CharacterView.h"
#include "game/characters/attack/WeaponView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/AnimationHelperStatic.h"

#include "engine/anim/Animator.h"
#include "engine/di/Scope.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {
namespace {

const WeaponData *DataOf(const WeaponView &weapon) {
    return weapon.WeaponData();
}

std::string TriggerHideOf(const WeaponView &weapon) {
    // A weapon without data falls back to a fixed trigger name, so it can still be hidden.
    return DataOf(weapon) != nullptr ? DataOf(weapon)->TriggerHide : std::string("weaponHide");
}

std::string TriggerShowOf(const WeaponView &weapon) {
    return DataOf(weapon) != nullptr ? DataOf(weapon)->TriggerShow : std::string("weaponShow");
}

void SetTriggerWhenPresent(engine::Animator *animator, const std::string &trigger) {
    if (AnimationHelperStatic::HasParameter(animator, trigger))
        animator->SetTrigger(trigger);
}

} // namespace

// The waiting hide step captures this selector, so it must not outlive it.
CcWeaponSelector::~CcWeaponSelector() {
    _hideActiveWeaponTween.Cancel();
    _showActiveWeaponTween.Cancel();
}

void CcWeaponSelector::Init() {
    GameEntity *entity = Entity();
    entity->AddCharacterWeaponSelect(this);
    // When the entity has no view at this point the holder stays empty, and attacks animate only
    // the weapon model.
    if (entity->hasCharacterView())
        _characterView = entity->characterView().CharacterView.Get();
}

void CcWeaponSelector::OnDestroy() {
    _hideActiveWeaponTween.Cancel();
    _showActiveWeaponTween.Cancel();
    WeaponSelectorBase::OnDestroy();
}

engine::CallHandle CcWeaponSelector::After(float delay, std::function<void()> step) {
    // Without a scope the step runs before this returns, and the handle is empty, so nothing is
    // left to cancel.
    if (_diContainer == nullptr) {
        step();
        return {};
    }
    return _diContainer->GetScheduler().Delay(delay, engine::TimeKind::Scaled, std::move(step));
}

void CcWeaponSelector::SetWeaponModel(const std::string &id, std::function<void()> completeShow) {
    WeaponView *current = CurrentWeapon();
    // A weapon without data matches no id, so it is always swapped out.
    if (current != nullptr && DataOf(*current) != nullptr && DataOf(*current)->Id() == id) {
        if (completeShow)
            completeShow();
        return;
    }
    // The id is copied because the step may run long after the caller's string is gone.
    HideActiveWeapon([this, id, completeShow = std::move(completeShow)] {
        // The new model is set here, not before the hide, because the hide step clears the weapon
        // in hand just before it calls this.
        _currentWeapon = GetOrCreateWeaponViewById(id);
        if (WeaponView *model = CurrentWeapon())
            ShowWeapon(*model, completeShow);
    });
}

void CcWeaponSelector::HideActiveWeapon(std::function<void()> complete) {
    WeaponView *current = CurrentWeapon();
    if (current == nullptr) {
        if (complete)
            complete();
        return;
    }
    // Cancelling drops the earlier hide together with its callback, so of two quick swaps only the
    // later one shows its weapon.
    _hideActiveWeaponTween.Cancel();
    const std::string trigger = TriggerHideOf(*current);
    engine::Animator *animator = current->Animator();
    const float delay = AnimationHelperStatic::GetAnimationDuration(animator, trigger);
    SetTriggerWhenPresent(animator, trigger);
    // Held weakly, as the model may be destroyed during the delay; the callback runs even then.
    engine::ObjectRef<WeaponView> hidden(current);
    _hideActiveWeaponTween = After(delay, [this, hidden, complete = std::move(complete)] {
        if (WeaponView *model = hidden.Get()) {
            model->GameObject().SetActive(false);
            model->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
        // Cleared before the callback, which may put a new weapon in hand.
        _currentWeapon.Reset();
        if (complete)
            complete();
    });
}

void CcWeaponSelector::ShowWeapon(WeaponView &weapon, std::function<void()> complete) {
    // The weapon counts as in hand from the start of its show, not from the end of the animation.
    _currentWeapon = &weapon;
    _showActiveWeaponTween.Cancel();
    const std::string trigger = TriggerShowOf(weapon);
    engine::Animator *animator = weapon.Animator();
    const float delay = AnimationHelperStatic::GetAnimationDuration(animator, trigger);
    // A model put away by an earlier hide is inactive, so it is switched on before its trigger is
    // set.
    weapon.GameObject().SetActive(true);
    SetTriggerWhenPresent(animator, trigger);
    engine::ObjectRef<engine::Animator> shown(animator);
    _showActiveWeaponTween = After(delay, [shown, complete = std::move(complete)] {
        if (engine::Animator *model = shown.Get())
            model->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (complete)
            complete();
    });
}

void CcWeaponSelector::PlayAttackAnimation() {
    WeaponView *current = CurrentWeapon();
    if (current == nullptr || DataOf(*current) == nullptr)
        return;
    const std::string &trigger = DataOf(*current)->AnimationTrigger;
    if (CharacterView *holder = Character())
        SetTriggerWhenPresent(holder->Animator(), trigger);
    SetTriggerWhenPresent(current->Animator(), trigger);
}

} // namespace game
