#pragma once
// The ballista HUD as the ballista system drives it: the row of bombs, the
// attack button and its presses. Slots in their fixed order.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace game {

class IUiBallistaViewPresenter {
public:
    virtual ~IUiBallistaViewPresenter() = default;

    // Accepted presses of the attack button.
    virtual engine::Observable<engine::Unit> OnAttack() const = 0;
    virtual bool IsAttackButtonActive() const = 0;
    virtual bool IsAttackButtonShow() const = 0;
    virtual bool IsAttackButtonInteractable() const = 0;
    virtual void SetBulletStorage(int count) = 0;
    virtual void ShowPanel() = 0;
    virtual void HidePanel() = 0;
    virtual void ActivateAttackButton(bool value) = 0;
    virtual void ShowAttackButton(bool value, bool useAnimation) = 0;
    virtual void SetInteractableAttackButton(bool value) = 0;
    // The bomb at (bomb count - index) plays its trigger.
    virtual void RemoveFromBulletStorage(int index) = 0;
};

} // namespace game
