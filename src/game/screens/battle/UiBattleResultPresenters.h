#pragma once
// The battle popups. The defeat popup pauses the game while it is shown
// and offers the leader's health back for a rewarded ad; the victory popup
// only fades. Both show and hide with the canvas-group fade.

#include "game/screens/battle/UiBattleResultViews.h"
#include "game/ui_framework/UiPresenter.h"

#include <functional>

namespace game {

class IAdController;
class ICharactersController;
class ICurrencyController;

class UiBattleResultLosePresenter : public UiPresenter<UiBattleResultLose> {
public:
    static constexpr const char *AdPlacement = "ad_rewarded_lowhp_restore";

    UiBattleResultLosePresenter(IAdController &adController, ICharactersController &charactersController,
                                ICurrencyController &currencyController);

    void Initialize() override;
    void Dispose() override;
    void ShowWithAnimation(std::function<void()> complete) override;
    void HideWithAnimation(std::function<void()> complete) override;

private:
    void RestoreHp();

    IAdController &_adController;
    ICharactersController &_charactersController;
    ICurrencyController &_currencyController;
};

class UiBattleResultWinPresenter : public UiPresenter<UiBattleResultWin> {
public:
    void Initialize() override;
    void Dispose() override;
    void ShowWithAnimation(std::function<void()> complete) override;
    void HideWithAnimation(std::function<void()> complete) override;
};

} // namespace game
