/*
 * Supplies an inert implementation of IUiBallistaViewPresenter on the presenter base for
 * UiBallistaView: queries answer false, commands have no effect and no state is kept.
 */
#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/IUiBallistaViewPresenter.h"
#include "game/screens/UiBallistaView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiBallistaViewPresenter final : public UiPresenter<UiBallistaView>, public IUiBallistaViewPresenter {
public:
    // No subject stands behind this stream, so this class raises no attack.
    engine::Observable<engine::Unit> OnAttack() const override { return {}; }
    // Stays false even after ActivateAttackButton(true), since that call stores nothing.
    bool IsAttackButtonActive() const override { return false; }
    bool IsAttackButtonShow() const override { return false; }
    bool IsAttackButtonInteractable() const override { return false; }
    void SetBulletStorage(int) override {}
    void ShowPanel() override {}
    void HidePanel() override {}
    void ActivateAttackButton(bool) override {}
    void ShowAttackButton(bool, bool) override {}
    void SetInteractableAttackButton(bool) override {}
    void RemoveFromBulletStorage(int) override {}
};

} // namespace game
