#pragma once
// The no-ads offer on the main level: picks the no-ads product to offer,
// shows the top-bar button once the offer's building is built, opens the
// offer popup at chosen moments and runs the discount cycle (a window of
// the offer's duration, then a cooldown) in seconds of main-level play.
// A bought no-ads product gives the offer's tickets and the SDK's premium
// state, once, whichever way the purchase arrives.

#include "game/monetisation/IIapNoAdsController.h"

#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class BuildingView;
class GameConfig;
class IBuildingsProvider;
class ICurrencyController;
class IGameDataController;
class ILocalizationProvider;
class IPurchaseController;
class ISceneController;
class ITimerMainLevelController;
class IUiSettingsOpenViewPresenter;
class UiOfferNoAdsViewPresenter;
struct NoAdsOfferVo;
struct PurchaseStatus;

// One candidate no-ads offer.
struct OfferNoAdsSelectData {
    std::string SpecialOffersID;
    std::string SpecialOffersReqBuilding;
    int32_t SpecialOffersPriority = 0;
};

class IapNoAdsController final : public IIapNoAdsController, public engine::IInitializable, public engine::IDisposable {
public:
    // An offer is a no-ads offer when its id, in lower case, contains this.
    static constexpr const char *NoAdsPostfixProductId = "noads";

    IapNoAdsController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                       IUiSettingsOpenViewPresenter *uiSettingsOpenViewPresenter,
                       IGameDataController &gameDataController, ICurrencyController &currencyController,
                       ILocalizationProvider &localizationProvider, ISceneController &sceneController,
                       IBuildingsProvider &buildingsProvider, UiOfferNoAdsViewPresenter *uiOfferNoAdsViewPresenter,
                       ITimerMainLevelController &timerMainLevelController, IPurchaseController &purchaseController,
                       engine::Scheduler &scheduler);
    ~IapNoAdsController() override;

    // --- IIapNoAdsController ---
    engine::Observable<std::string> OnOfferChange() const override { return _onOfferChange.AsObservable(); }
    bool CheckRequiredNoAdsBuilding() override;
    std::string GetNoAdsOfferId() override;
    void BuyOfferSuccess(const std::string &offerId, bool hideButtonNoAdsNow = false) override;
    const ConfigOffersScheme *GetOfferForBuilding(const std::string &buildingId) override;

    // --- Hooks ---
    void Initialize() override;
    void Dispose() override;

    // The discount window is open.
    bool IsActiveDiscount() const { return _isActiveDiscount; }

private:
    // Offer choice.
    const std::vector<OfferNoAdsSelectData> &GetActualOffersBySortPriority();
    std::string GetNoAdsOfferIdWithDiscount();
    const ConfigOffersScheme *GetActualOffersBySort();
    std::string GetNoAdsOfferIdWithOutDiscount() const;
    bool IsBuilt(const std::string &buildingId);

    // The level and its buildings.
    void LevelStart();
    void BuildingBuild(const BuildingView *building);
    void ShowOfferNoAdsWithDelay(float delay);

    // The discount cycle.
    void ActivateNoAds(bool isEnable, bool showUiIsActivate = true, bool activateButton = true);
    void ActivateDiscount(int64_t leftTime, bool showUiIsActivate = true, bool skipSaveData = false);
    void DeactivateDiscount(int64_t leftTime, bool skipSaveData = false);
    void SaveData();
    void DiscountUpdateUI();
    void StopCountdownRefresh();
    void ShowTimerRoots(bool value);

    // The popup and the grant.
    void OpenOfferNoAds(bool needReopen = false);
    void CloseOffer(const std::string &offerId);
    void GrantOffer(const std::string &offerId);
    void OnPurchaseComplete(const PurchaseStatus &status);
    bool IsPremium() const;
    NoAdsOfferVo &Offer();
    int64_t Now() const;

    // Stand in for a table that failed to load, so the level goes on without the offer.
    ConfigIAP _missingConfigIap;
    ConfigOffers _missingConfigOffers;
    engine::SignalBus &_signalBus;
    ConfigIAP &_configIap;
    ConfigOffers &_configOffers;
    GameConfig &_gameConfig;
    IUiSettingsOpenViewPresenter *_uiSettingsOpenViewPresenter;
    IGameDataController &_gameDataController;
    ICurrencyController &_currencyController;
    ILocalizationProvider &_localizationProvider;
    ISceneController &_sceneController;
    IBuildingsProvider &_buildingsProvider;
    UiOfferNoAdsViewPresenter *_uiOfferNoAdsViewPresenter;
    ITimerMainLevelController &_timerMainLevelController;
    IPurchaseController &_purchaseController;
    engine::Scheduler &_scheduler;

    bool _isActiveDiscount = false;
    bool _isPremium = false;
    engine::CallHandle _activeTimer;
    engine::CallHandle _cooldownTimer;
    engine::CallHandle _updateTimeTimer;
    std::vector<engine::CallHandle> _delays;
    std::vector<OfferNoAdsSelectData> _candidates;
    engine::Subject<std::string> _onOfferChange;
    engine::CompositeDisposable _disposable;
    engine::CompositeDisposable _buildingBuildSubscription;
    // The offer a screen's callback granted in the purchase now being
    // granted, so the purchase's own grant does not give it twice.
    std::string _grantedByScreen;
    engine::CallHandle _forgetGrantedByScreen;
    std::shared_ptr<NoAdsOfferVo> _fallbackOffer;
    // Tells the popup's late callbacks whether this instance is still there.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _isDisposed = false;
};

} // namespace game
