/*
 * Keeps the shop button hidden until the no-ads offer allows it. Initialize hides the button, then
 * wires the press and, outside travel levels, the level-start signal. At level start the button
 * either shows at once or waits for a build signal whose building has an offer, followed by a
 * configured delay and a premium check. Subscriptions and delayed calls capture this, so Dispose
 * has to end both.
 */
#include "game/monetisation/ShopController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/IIapNoAdsController.h"
#include "game/monetisation/MissingTable.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/signals/SignalBus.h"

namespace game {
namespace {

constexpr const char *kOwner = "ShopController";

} // namespace

// _missingConfigIap is declared before _configIap in the class, so it is already constructed when
// TableOrMissing receives it. Keep that member order.
ShopController::ShopController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                               IUiSettingsOpenViewPresenter *uiSettingsOpenViewPresenter,
                               ISceneController &sceneController, IIapNoAdsController &iapNoAdsController,
                               UiShopViewPresenter *uiShopViewPresenter, engine::Scheduler &scheduler)
    : _signalBus(signalBus),
      _configIap(TableOrMissing(gameConfig.GetConfigIAPData(), _missingConfigIap, kOwner, "Json/IapData")),
      _uiSettingsOpenViewPresenter(uiSettingsOpenViewPresenter), _sceneController(sceneController),
      _iapNoAdsController(iapNoAdsController), _uiShopViewPresenter(uiShopViewPresenter), _scheduler(scheduler) {}

ShopController::~ShopController() {
    Dispose();
}

void ShopController::Initialize() {
    // Hidden before the early returns, so a disabled shop or a travel level leaves the button off.
    ShowShopButton(false);
    if (!_configIap.ShopEnabled())
        return;
    // Wired before the travel-level test, so a press opens the shop there too.
    if (_uiSettingsOpenViewPresenter != nullptr)
        _disposable.Add(_uiSettingsOpenViewPresenter->OnButtonShopPressed().Subscribe([this] { ShopShop(); }));
    if (_sceneController.IsTravelLevel())
        return;
    _disposable.Add(_signalBus.GetStream<SignalLevelStart>().Subscribe([this] { LevelStart(); }));
}

void ShopController::Dispose() {
    // The destructor calls Dispose again after an explicit call; the flag turns the second run
    // into a no-op.
    if (_isDisposed)
        return;
    _isDisposed = true;
    _disposable.Dispose();
    // A pending delay would otherwise run its lambda on a destroyed controller.
    for (engine::CallHandle &timer : _timers)
        timer.Cancel();
}

void ShopController::ShopShop() {
    if (_uiShopViewPresenter != nullptr)
        _uiShopViewPresenter->Open();
}

void ShopController::LevelStart() {
    // When the check already passes there is no build to wait for, so build signals are not
    // subscribed to.
    if (_iapNoAdsController.CheckRequiredNoAdsBuilding()) {
        ShowShopButton(true);
        return;
    }
    _disposable.Add(_signalBus.GetStream<SignalBuildingBuild>().Subscribe(
        [this](const SignalBuildingBuild &signal) { BuildingBuild(signal.Building); }));
}

void ShopController::BuildingBuild(const BuildingView *building) {
    const game::BuildingData *data = building != nullptr ? building->BuildingData() : nullptr;
    if (data == nullptr || _iapNoAdsController.GetOfferForBuilding(data->Id()) == nullptr)
        return;
    // Premium is read when the delay ends, not when the building is built, so a change during the
    // wait counts.
    _timers.push_back(_scheduler.Delay(_configIap.NoAdsDelayShow(), engine::TimeKind::Scaled, [this] {
        // Without premium the no-ads popup comes now, and the button at the next level start.
        if (sdk::Vexolt::isPremium())
            ShowShopButton(true);
    }));
}

void ShopController::ShowShopButton(bool value) {
    if (_uiSettingsOpenViewPresenter != nullptr)
        _uiSettingsOpenViewPresenter->ShowShopButton(value);
}

} // namespace game
