#pragma once
// The ballista HUD: shows what the ballista system tells it (the bombs left,
// the attack button and its state) and passes accepted presses on.

#include "game/screens/IUiBallistaViewPresenter.h"
#include "game/screens/battle/UiBallistaView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/Color.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace game {

class UiBallistaViewPresenter final : public UiPresenter<UiBallistaView>, public IUiBallistaViewPresenter {
public:
    static constexpr const char *kLogOwner = "UiBallistaViewPresenter";
    static constexpr const char *kPlaceClose = "ad_interstitial_ui_ballista_close";

    void Initialize() override;
    void Dispose() override;

    engine::Observable<engine::Unit> OnAttack() const override { return _onAttack.AsObservable(); }
    bool IsAttackButtonActive() const override { return _isAttackButtonActive; }
    bool IsAttackButtonShow() const override;
    bool IsAttackButtonInteractable() const override;
    void SetBulletStorage(int count) override;
    void ShowPanel() override;
    void HidePanel() override;
    void ActivateAttackButton(bool value) override { _isAttackButtonActive = value; }
    void ShowAttackButton(bool value, bool useAnimation) override;
    void SetInteractableAttackButton(bool value) override;
    void RemoveFromBulletStorage(int index) override;

private:
    void Press();

    engine::Subject<engine::Unit> _onAttack;
    bool _isAttackButtonActive = false;
    // The show animation while it runs; a hide is never kept.
    std::optional<engine::Tween> _buttonTween;
    engine::Color _startTextAttackColor;
};

} // namespace game
