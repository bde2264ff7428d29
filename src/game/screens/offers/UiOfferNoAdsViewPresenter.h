#pragma once
// The no-ads offer popup, opened by the no-ads offer service. While a screen
// of the no-ads group is open it waits and tries again every second of game
// time; its countdown and its buy button run on the store's answer.

#include "game/screens/offers/UiOfferNoAdsView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/kernel/Scheduler.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

struct ConfigOffersScheme;
class GameConfig;
class IModalWindowController;
class INetworkReachability;
class IPurchaseController;
class UiPurchasedNoAdsViewPresenter;
class UiSchemeOfferNoAds;
class UiSettingsOpenViewPresenter;

class UiOfferNoAdsViewPresenter : public UiPresenter<UiOfferNoAdsView> {
public:
    static constexpr const char *kLogOwner = "UiOfferNoAdsViewPresenter";
    using OfferAction = std::function<void(const std::string &offerId)>;

    // The top bar, the banner and the group may be missing where a level leaves them out.
    UiOfferNoAdsViewPresenter(GameConfig &gameConfig, IPurchaseController &purchaseController,
                              IModalWindowController &modalWindowController, engine::Scheduler &scheduler,
                              INetworkReachability &network, UiSettingsOpenViewPresenter *settingsOpenViewPresenter,
                              UiPurchasedNoAdsViewPresenter *purchasedNoAdsViewPresenter,
                              UiSchemeOfferNoAds *schemeOfferNoAds);

    void Initialize() override;
    void Dispose() override;

    // Replaces the id, the time left and the callbacks, then shows the
    // offer, or waits while a screen of the group is open.
    virtual void Open(const std::string &offerId, int32_t leftTimeSeconds, OfferAction buySuccessAction,
                      OfferAction buyFailAction, OfferAction closeAction);
    // The hide trigger; after its clip the close callback, then `complete`, then hidden.
    void Close(std::function<void()> complete = {});

    // Waiting for the group's screens to close.
    bool IsWaiting() const { return _needReOpenDisposable.IsActive(); }

private:
    void StartRetry();
    void RetryTick();
    void StartShowTimer(int32_t left);
    void ShowLeftTime(int32_t left);
    void ShowPrice(const ConfigOffersScheme &row);
    void BuyOffer(const std::string &offerId);
    void BuyOfferSuccess();
    void BuyOfferFail();
    void ResetStates();

    GameConfig &_gameConfig;
    IPurchaseController &_purchaseController;
    IModalWindowController &_modalWindowController;
    engine::Scheduler &_scheduler;
    INetworkReachability &_network;
    UiSettingsOpenViewPresenter *_settingsOpenViewPresenter;
    UiPurchasedNoAdsViewPresenter *_purchasedNoAdsViewPresenter;
    UiSchemeOfferNoAds *_schemeOfferNoAds;

    std::string _lastOfferId;
    int32_t _lastLeftTime = 0;
    OfferAction _buySuccessAction;
    OfferAction _buyFailAction;
    OfferAction _closeAction;
    engine::CallHandle _leftTimeUpdate;
    engine::CallHandle _needReOpenDisposable;
    engine::Tween _showSaleMark;
    engine::Tween _closing;
};

} // namespace game
