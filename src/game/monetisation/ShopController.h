#pragma once
// Shows the top-bar shop button once the no-ads offer's building is built
// and opens the shop screen when it is pressed.

#include "game/monetisation/IShopController.h"

#include "game/config/tables/ConfigIAP.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"

#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class BuildingView;
class GameConfig;
class IIapNoAdsController;
class ISceneController;
class IUiSettingsOpenViewPresenter;
class UiShopViewPresenter;

class ShopController final : public IShopController, public engine::IInitializable, public engine::IDisposable {
public:
    ShopController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                   IUiSettingsOpenViewPresenter *uiSettingsOpenViewPresenter, ISceneController &sceneController,
                   IIapNoAdsController &iapNoAdsController, UiShopViewPresenter *uiShopViewPresenter,
                   engine::Scheduler &scheduler);
    ~ShopController() override;

    void Initialize() override;
    void Dispose() override;

    // Opens the shop screen; nothing calls it.
    void ShopShop();

private:
    void LevelStart();
    void BuildingBuild(const BuildingView *building);
    void ShowShopButton(bool value);

    // Stand in for a table that failed to load, so the level goes on without the shop.
    ConfigIAP _missingConfigIap;
    engine::SignalBus &_signalBus;
    ConfigIAP &_configIap;
    IUiSettingsOpenViewPresenter *_uiSettingsOpenViewPresenter;
    ISceneController &_sceneController;
    IIapNoAdsController &_iapNoAdsController;
    UiShopViewPresenter *_uiShopViewPresenter;
    engine::Scheduler &_scheduler;
    engine::CompositeDisposable _disposable;
    std::vector<engine::CallHandle> _timers;
    bool _isDisposed = false;
};

} // namespace game
