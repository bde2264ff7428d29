#pragma once
// The shop: sells the no-ads offer and the ticket packs through the store.
// A pack's purchase runs from its click to the store's answer; while one
// runs, and after the store reports a duplicate transaction until the next
// opening, clicks on packs are ignored. A pack the store has no price for
// only disables its own button.

#include "game/screens/offers/UiShopView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/tween/Tween.h"

#include <string>

namespace game {

class GameConfig;
class ICurrencyController;
class IIapNoAdsController;
class IModalWindowController;
class INetworkReachability;
class IPurchaseController;
class UiPurchasedNoAdsViewPresenter;

class UiShopViewPresenter : public UiPresenter<UiShopView> {
public:
    static constexpr const char *kLogOwner = "UiShopViewPresenter";

    // The purchased banner may be missing where a level leaves it out.
    UiShopViewPresenter(GameConfig &gameConfig, ICurrencyController &currencyController,
                        IPurchaseController &purchaseController, IModalWindowController &modalWindowController,
                        IIapNoAdsController &iapNoAdsController, engine::Scheduler &scheduler,
                        INetworkReachability &network, UiPurchasedNoAdsViewPresenter *purchasedNoAdsViewPresenter);

    void Initialize() override;
    void Dispose() override;

    // To the front, faded in, filled by the premium state and the tables.
    virtual void Open();
    void Close();
    // Buys the last shown no-ads offer; nothing calls it.
    void ButtonBuyPressed();

    void SetNoAdsOffer();
    void ShowTickets();

    // The product of the pack whose purchase runs, across openings; empty between purchases.
    const std::string &PurchasingProductId() const { return _purchasingProductId; }

private:
    void OnTicketClick(UiShopItemTicketView &pack);
    void PurchaseTicket(UiShopItemTicketView &pack);
    void FreePurchasingPack();
    void OnNoAdsClick();
    void BuyNoAds(const std::string &offerId);
    void PlayNoAdsPurchased();
    void ShowPurchaseFailed();
    std::string PriceOf(const std::string &productId) const;

    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    IPurchaseController &_purchaseController;
    IModalWindowController &_modalWindowController;
    IIapNoAdsController &_iapNoAdsController;
    engine::Scheduler &_scheduler;
    INetworkReachability &_network;
    UiPurchasedNoAdsViewPresenter *_purchasedNoAdsViewPresenter;
    std::string _lastOfferNoAdsId;
    std::string _purchasingProductId;
    bool _isBlockedUntilOpen = false; // a duplicate transaction answered
    engine::CompositeDisposable _packClicks;
    engine::Tween _saleMark;
};

} // namespace game
