/*
 * Fills the shop from the config tables and store prices and runs its two purchase flows.
 * Initialize subscribes the lasting clicks; Open then shows the card or the purchased block and
 * rebuilds the packs. A ticket click passes through OnTicketClick, the purchase clip and
 * PurchaseTicket, a no-ads click through OnNoAdsClick, BuyNoAds and PlayNoAdsPurchased.
 * _purchasingProductId and _isBlockedUntilOpen live here and not on the packs, because the packs
 * are cleared at an opening while a purchase may still run. Delayed steps hold an ObjectRef and
 * look the widget up again before touching it.
 */
#include "game/screens/offers/UiShopViewPresenter.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/monetisation/IIapNoAdsController.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/screens/common/ButtonSmart.h"
#include "game/screens/common/UiHelper.h"
#include "game/screens/offers/ScreenParts.h"
#include "game/screens/offers/UiPurchasedNoAdsViewPresenter.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/IModalWindowController.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "sdk/vexolt/Vexolt.h"

#include <utility>

namespace game {
namespace {

using namespace screen_parts;

// Folds two cases into one null result, a missing smart button and a smart button without its
// inner Button, so callers test a single pointer.
engine::Button *ButtonOf(ButtonSmart *smart) {
    return smart != nullptr ? smart->Button.Get() : nullptr;
}

} // namespace

UiShopViewPresenter::UiShopViewPresenter(GameConfig &gameConfig, ICurrencyController &currencyController,
                                         IPurchaseController &purchaseController,
                                         IModalWindowController &modalWindowController,
                                         IIapNoAdsController &iapNoAdsController, engine::Scheduler &scheduler,
                                         INetworkReachability &network,
                                         UiPurchasedNoAdsViewPresenter *purchasedNoAdsViewPresenter)
    : _gameConfig(gameConfig), _currencyController(currencyController), _purchaseController(purchaseController),
      _modalWindowController(modalWindowController), _iapNoAdsController(iapNoAdsController), _scheduler(scheduler),
      _network(network), _purchasedNoAdsViewPresenter(purchasedNoAdsViewPresenter) {}

void UiShopViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiShopView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    if (engine::Button *close = view->buttonClose.Get())
        Disposables.Add(close->OnClick().Subscribe([this] { Close(); }));
    if (UiShopItemNoAds *item = view->uiShopItemNoAds.Get()) {
        // The card's button is there from the start and is set up once; pack buttons get the same
        // call in ShowTickets, as they are added.
        if (ButtonSmart *smart = item->buttonBuy.Get())
            smart->Construct(_gameConfig, _scheduler, _network);
        if (engine::Button *buy = ButtonOf(item->buttonBuy.Get()))
            Disposables.Add(buy->OnClick().Subscribe([this] { OnNoAdsClick(); }));
    }
    if (CollectionShopItemTicket *packs = view->collectionShopItemTicket.Get())
        packs->Construct(_localizationSetter, _signalBus);
    // A change that comes while the shop is closed can be skipped, because Open reads the offer
    // again for a player without premium.
    Disposables.Add(_iapNoAdsController.OnOfferChange().Subscribe([this] {
        if (IsShow())
            SetNoAdsOffer();
    }));
}

void UiShopViewPresenter::Dispose() {
    // The pack clicks and the delayed sale mark are kept apart from Disposables, so they have to
    // be ended here; the click handlers capture this.
    _packClicks.Dispose();
    _saleMark.Kill();
    UiPresenter::Dispose();
}

void UiShopViewPresenter::Open() {
    UiShopView *view = View();
    if (view == nullptr)
        return;
    // Lifts the block left by a duplicate transaction. _purchasingProductId is left alone on
    // purpose: a purchase still running must keep its pack disabled in the new list.
    _isBlockedUntilOpen = false;
    view->GetTransform().SetAsLastSibling();
    view->ShowAnimation(this, {});
    // Read at each opening, so that just one of the purchased block and the offer card is on. The
    // tickets are shown either way.
    const bool isPremium = sdk::Vexolt::isPremium();
    SetActive(view->rootPurchasedNoAds.Get(), isPremium);
    SetActive(view->uiShopItemNoAds.Get(), !isPremium);
    if (!isPremium)
        SetNoAdsOffer();
    ShowTickets();
}

void UiShopViewPresenter::Close() {
    if (UiShopView *view = View())
        view->HideAnimation(this, {});
}

void UiShopViewPresenter::ButtonBuyPressed() {
    BuyNoAds(_lastOfferNoAdsId);
}

std::string UiShopViewPresenter::PriceOf(const std::string &productId) const {
    return _purchaseController.GetLocalizedPriceString(_purchaseController.GetProductById(productId));
}

// Runs at an opening and again when the offer changes in an open shop, so it first undoes what the
// last run left: the button state, the discount mark and its pending delay.
void UiShopViewPresenter::SetNoAdsOffer() {
    UiShopView *view = View();
    UiShopItemNoAds *item = view != nullptr ? view->uiShopItemNoAds.Get() : nullptr;
    if (item == nullptr)
        return;
    if (ButtonSmart *buy = item->buttonBuy.Get())
        buy->ResetState();
    // Stored before the lookup because a later click buys by this id.
    _lastOfferNoAdsId = _iapNoAdsController.GetNoAdsOfferId();
    ConfigOffers *offers = _gameConfig.GetConfigOffersData();
    const ConfigOffersScheme *row = offers != nullptr ? offers->GetData(_lastOfferNoAdsId) : nullptr;
    // With no config row there is nothing to sell under this id, so the whole card goes off
    // instead of showing the texts of an earlier offer.
    if (row == nullptr) {
        engine::Log::Error(kLogOwner, "SetNoAdsOffer error not found data for offerId = " + _lastOfferNoAdsId);
        item->GameObject().SetActive(false);
        return;
    }
    SetText(item->textTickedCount.Get(), std::to_string(offers->GetOfferKeyValueData(_lastOfferNoAdsId).Tickets));
    const int32_t discount = row->SpecialOffers_Discount;
    SetActive(item->rootDiscount.Get(), false);
    // A delay started for the previous offer would otherwise switch the mark on for this one, even
    // at a discount of 0.
    _saleMark.Kill();
    if (discount > 0) {
        // The mark waits for the length of the card's show clip, so it comes in after the card and
        // not along with it.
        const float delay =
            AnimationHelperStatic::GetAnimationDuration(view->animatorNoAds.Get(), view->showNoAdsAnimationClipName);
        engine::ObjectRef<UiShopItemNoAds> ref(item);
        _saleMark = UiViewExtensions::Runner().DelayedCall(delay, [ref] {
            if (UiShopItemNoAds *shown = ref.Get())
                shown->ShowSaleMarkWithAnimation();
        });
        // Unscaled time lets the mark appear even while the game's time scale is zero; the tie to
        // the view's object ends the delay with it.
        _saleMark.SetIgnoreTimeScale(true);
        engine::TieTo(_saleMark, view->GameObject());
    }
    SetActive(item->textPriceFull.Get(), discount > 0);
    SetActive(item->rootSaleBg.Get(), discount > 0);
    const std::string price = PriceOf(offers->GetProductId(_lastOfferNoAdsId));
    // An empty string means the store has no price to show. The loader then replaces the price and
    // discount texts, and the button can't be pressed.
    const bool hasPrice = !price.empty();
    SetText(item->textDiscount.Get(), std::to_string(discount) + "%");
    SetText(item->textPriceReal.Get(), price);
    SetActive(item->textDiscount.Get(), hasPrice);
    SetActive(item->textPriceReal.Get(), hasPrice);
    SetInteractable(item->buttonBuy.Get(), hasPrice);
    SetActive(item->rootLoader.Get(), !hasPrice);
    // The full price is that of the parent offer. With a discount of 30 the card reads "30%", this
    // offer's own price and the parent's price as the full one. The percentage is only displayed:
    // no price is calculated from it. Without a parent row the full price text, switched on above,
    // goes off again.
    if (discount > 0 && hasPrice) {
        if (offers->GetData(row->SpecialOffers_ParentID) != nullptr)
            SetText(item->textPriceFull.Get(), PriceOf(offers->GetProductId(row->SpecialOffers_ParentID)));
        else
            SetActive(item->textPriceFull.Get(), false);
    }
}

void UiShopViewPresenter::ShowTickets() {
    UiShopView *view = View();
    CollectionShopItemTicket *packs = view != nullptr ? view->collectionShopItemTicket.Get() : nullptr;
    if (packs == nullptr)
        return;
    // The old subscriptions go before the packs they listen to.
    _packClicks.Clear();
    packs->Clear();
    const CurrencyData *ticket = _currencyController.GetTicketCurrencyData();
    const ConfigIAP *iap = _gameConfig.GetConfigIAPData();
    // Checked after the clearing, so missing data leaves an empty row and not the packs of the
    // last opening.
    if (ticket == nullptr || iap == nullptr)
        return;
    for (const ConfigIAPScheme &row : iap->ConfigIAPTableData) {
        // The table may list goods paid out in other currencies; just the ticket rows become
        // packs.
        if (row.ShopItemCurrency != ticket->Id())
            continue;
        UiShopItemTicketView *pack = packs->AddItem();
        if (pack == nullptr)
            continue;
        if (ButtonSmart *smart = pack->buttonBuy.Get())
            smart->Construct(_gameConfig, _scheduler, _network);
        pack->Amount = row.ShopItemAmount;
        // Kept on the pack because the click, the purchase and the later release all find the
        // product through it.
        pack->ProductId = row.ShopItemProductId;
        SetText(pack->textCount.Get(), ExtensionsUi::FormatNumber(row.ShopItemAmount));
        if (engine::Image *icon = pack->icon.Get())
            icon->sprite = _gameConfig.GetIcon(row.ShopItemIcon);
        const std::string price = PriceOf(row.ShopItemProductId);
        SetText(pack->textPrice.Get(), price);
        SetActive(pack->textPrice.Get(), !price.empty());
        // A purchase begun before this opening still holds its pack.
        SetInteractable(pack->buttonBuy.Get(), !price.empty() && pack->ProductId != _purchasingProductId);
        // Depends on the price alone: a pack held by a running purchase is disabled but still
        // shows its price, with no loader.
        SetActive(pack->rootLoader.Get(), price.empty());
        if (engine::Button *buy = ButtonOf(pack->buttonBuy.Get())) {
            // The handler holds a reference and not the raw pointer, since the pack can be gone by
            // the time it is used.
            engine::ObjectRef<UiShopItemTicketView> ref(pack);
            _packClicks.Add(buy->OnClick().Subscribe([this, ref] {
                if (UiShopItemTicketView *clicked = ref.Get())
                    OnTicketClick(*clicked);
            }));
        }
    }
}

void UiShopViewPresenter::OnTicketClick(UiShopItemTicketView &pack) {
    if (!_purchasingProductId.empty() || _isBlockedUntilOpen)
        return;
    UiShopView *view = View();
    // Another pack may still be counting down in its smart button. Resetting it leaves the pack
    // clicked last as the only one waiting.
    for (UiShopItemTicketView *other : view->collectionShopItemTicket->GetItems()) {
        ButtonSmart *smart = other->buttonBuy.Get();
        if (other != &pack && smart != nullptr && smart->HasActiveUpdateCountdown())
            smart->ResetState();
    }
    ButtonSmart *smart = pack.buttonBuy.Get();
    // The smart button waits for the internet and clicks again once it is back.
    if (smart == nullptr || !smart->CanActivate())
        return;
    // Set before the clip starts, so clicks during the animation are refused too. After a click on
    // pack A, a click on pack B returns at the top of this method until the id is emptied.
    _purchasingProductId = pack.ProductId;
    SetInteractable(smart, false);
    SetTrigger(pack.animator.Get(), pack.triggerPurchase);
    engine::ObjectRef<UiShopItemTicketView> ref(&pack);
    AfterClip(pack.animator.Get(), pack.animationPurchaseClipName, pack.GameObject(), [this, ref] {
        if (UiShopItemTicketView *buying = ref.Get())
            PurchaseTicket(*buying);
    });
}

void UiShopViewPresenter::PurchaseTicket(UiShopItemTicketView &pack) {
    // Success only frees the pack; no tickets are added to the balance here.
    _purchaseController.Purchase(
        pack.ProductId, [this](const PurchaseStatus &) { FreePurchasingPack(); },
        [this](const PurchaseFailureStatus &failure) {
            // A duplicate shows no failure message. The id is emptied but the block is set, so
            // packs stay closed to clicks until Open lifts it and ShowTickets builds them with no
            // purchase holding them.
            if (failure.PurchaseFailureReason == sdk::PurchaseFailureReason::DuplicateTransaction) {
                _purchasingProductId.clear();
                _isBlockedUntilOpen = true;
                return;
            }
            FreePurchasingPack();
            ShowPurchaseFailed();
        });
}

void UiShopViewPresenter::FreePurchasingPack() {
    // Empties the id before anything can return early, so the next purchase is possible even when
    // the view is gone; the old value is still needed to find the pack.
    const std::string productId = std::exchange(_purchasingProductId, {});
    UiShopView *view = View();
    CollectionShopItemTicket *packs = view != nullptr ? view->collectionShopItemTicket.Get() : nullptr;
    if (packs == nullptr)
        return;
    // The pack of this opening: the one clicked may have gone with an earlier one.
    for (UiShopItemTicketView *pack : packs->GetItems()) {
        // The price is asked for again, so a pack the store can't price now stays disabled.
        if (pack->ProductId == productId && !PriceOf(productId).empty())
            SetInteractable(pack->buttonBuy.Get(), true);
    }
}

void UiShopViewPresenter::OnNoAdsClick() {
    UiShopView *view = View();
    UiShopItemNoAds *item = view != nullptr ? view->uiShopItemNoAds.Get() : nullptr;
    ButtonSmart *smart = item != nullptr ? item->buttonBuy.Get() : nullptr;
    if (smart == nullptr || !smart->CanActivate())
        return;
    // BuyNoAds disables the button before it calls the store, and this check then stops a second
    // click from buying again.
    if (IsInteractable(smart))
        BuyNoAds(_lastOfferNoAdsId);
}

void UiShopViewPresenter::BuyNoAds(const std::string &offerId) {
    UiShopView *view = View();
    UiShopItemNoAds *item = view != nullptr ? view->uiShopItemNoAds.Get() : nullptr;
    if (item == nullptr)
        return;
    SetInteractable(item->buttonBuy.Get(), false);
    ConfigOffers *offers = _gameConfig.GetConfigOffersData();
    const std::string productId = offers != nullptr ? offers->GetProductId(offerId) : std::string();
    // The offerId parameter can refer to _lastOfferNoAdsId, which an offer change overwrites while
    // the store is busy. The success callback therefore copies the string and reports the offer
    // that was actually bought.
    _purchaseController.Purchase(
        productId,
        [this, offerId](const PurchaseStatus &) {
            // The purchase is reported before any banner or animation, so ownership doesn't depend
            // on those finishing.
            _iapNoAdsController.BuyOfferSuccess(offerId, true);
            if (_purchasedNoAdsViewPresenter != nullptr)
                _purchasedNoAdsViewPresenter->OpenAndHideAfterPlayAnimation([this] { PlayNoAdsPurchased(); });
            else
                PlayNoAdsPurchased();
        },
        [this](const PurchaseFailureStatus &failure) {
            // A duplicate isn't treated as a failure: no message comes up and the card isn't shown
            // again.
            if (failure.PurchaseFailureReason == sdk::PurchaseFailureReason::DuplicateTransaction)
                return;
            ShowPurchaseFailed();
            UiShopView *shown = View();
            if (UiShopItemNoAds *again = shown != nullptr ? shown->uiShopItemNoAds.Get() : nullptr) {
                again->GameObject().SetActive(true);
                SetTrigger(again->animator.Get(), again->triggerShow);
            }
        });
}

// Plays two clips in a row, purchase then hide, and only then swaps the card for the purchased
// block. The waits are given the shop view's object and look the card up anew at each step.
void UiShopViewPresenter::PlayNoAdsPurchased() {
    UiShopView *view = View();
    UiShopItemNoAds *item = view != nullptr ? view->uiShopItemNoAds.Get() : nullptr;
    if (item == nullptr)
        return;
    SetTrigger(item->animator.Get(), item->triggerPurchase);
    engine::ObjectRef<UiShopView> ref(view);
    AfterClip(item->animator.Get(), item->animationPurchaseClipName, view->GameObject(), [ref] {
        UiShopView *shop = ref.Get();
        UiShopItemNoAds *purchased = shop != nullptr ? shop->uiShopItemNoAds.Get() : nullptr;
        if (purchased == nullptr)
            return;
        SetTrigger(purchased->animator.Get(), purchased->triggerHide);
        AfterClip(purchased->animator.Get(), purchased->animationHideClipName, shop->GameObject(), [ref] {
            UiShopView *done = ref.Get();
            UiShopItemNoAds *hidden = done != nullptr ? done->uiShopItemNoAds.Get() : nullptr;
            if (hidden == nullptr)
                return;
            // Switched off only after the hide clip, which would be cut short otherwise. The
            // button that BuyNoAds disabled is enabled again on the hidden card, and the purchased
            // block is active before its show trigger is set.
            hidden->GameObject().SetActive(false);
            SetInteractable(hidden->buttonBuy.Get(), true);
            SetActive(done->rootPurchasedNoAds.Get(), true);
            SetTrigger(done->animatorNoAds.Get(), done->triggerShowNoAds);
            if (UiHelper *fx = done->fxNoAdsUiHelper.Get())
                fx->DeactivateAndActivate();
        });
    });
}

void UiShopViewPresenter::ShowPurchaseFailed() {
    _modalWindowController.UiNotificationOk(Translate("ui_message_purchase_failed", {}), {});
}

} // namespace game
