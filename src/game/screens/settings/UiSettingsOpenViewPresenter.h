#pragma once
// The top bar's button panel: the gear opens the settings screen, the shop
// and no-ads buttons publish their presses for the services that own them.

#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"
#include "game/screens/settings/UiSettingsOpenView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/Tween.h"

namespace game {

class GameConfig;
class UiSettingsViewPresenter;

class UiSettingsOpenViewPresenter final : public UiPresenter<UiSettingsOpenView>, public IUiSettingsOpenViewPresenter {
public:
    // The settings screen may be missing where a level leaves it out.
    UiSettingsOpenViewPresenter(UiSettingsViewPresenter *settingsViewPresenter, GameConfig &gameConfig,
                                engine::Scheduler &scheduler);

    void Initialize() override;
    void Dispose() override;

    engine::Observable<engine::Unit> OnButtonNoAdPressed() const override { return _noAdPressed.AsObservable(); }
    engine::Observable<engine::Unit> OnButtonShopPressed() const override { return _shopPressed.AsObservable(); }
    void ShowPanel() override;
    void HidePanel() override;
    void ShowNoAdsButton(bool value) override;
    void ShowShopButton(bool value) override;
    void AnimationNoAdShowFly() override;
    void HideNoAdsButtonWithAnimation() override;
    UiSettingsNoAds *NoAd() override;
    engine::Button *ShopButton() override;

    // Opens the settings screen.
    void ButtonSettings();

private:
    void StartFly();
    void LandFly();

    UiSettingsViewPresenter *_settingsViewPresenter;
    GameConfig &_gameConfig;
    engine::Scheduler &_scheduler;
    engine::Subject<engine::Unit> _noAdPressed;
    engine::Subject<engine::Unit> _shopPressed;
    engine::CallHandle _flyNextFrame;
    engine::Tween _fly;
};

} // namespace game
