/*
 * Serves the two button streams of the settings interface from private subjects, while its show
 * and animation calls do nothing.
 */
#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/IUiSettingsOpenViewPresenter.h"
#include "game/screens/UiSettingsOpenView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"

namespace game {

class UiSettingsOpenViewPresenter final : public UiPresenter<UiSettingsOpenView>, public IUiSettingsOpenViewPresenter {
public:
    // Hands out the observable side, so callers can subscribe without reaching the subject.
    engine::Observable<engine::Unit> OnButtonNoAdPressed() const override { return _noAdPressed.AsObservable(); }
    engine::Observable<engine::Unit> OnButtonShopPressed() const override { return _shopPressed.AsObservable(); }
    void ShowNoAdsButton(bool) override {}
    void ShowShopButton(bool) override {}
    void AnimationNoAdShowFly() override {}
    // Null here and in ShopButton, so callers must check before use.
    UiSettingsNoAds *NoAd() override { return nullptr; }
    engine::Button *ShopButton() override { return nullptr; }

private:
    // Nothing in this class pushes into either subject.
    engine::Subject<engine::Unit> _noAdPressed;
    engine::Subject<engine::Unit> _shopPressed;
};

} // namespace game
