/*
 * Drives the no-ads offer popup from opening to purchase or dismissal. Open stores the offer and
 * the caller's actions, then either fills and shows the view or, while another screen is up,
 * retries every second with the stored values. A purchase leads to BuyOfferSuccess or
 * BuyOfferFail, and both finish in Close, which waits for the hide clip, runs the close action and
 * hides the view. Hiding triggers ResetStates, which forgets the offer and its actions, so
 * whatever needs them has to run before Hide.
 */
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"

#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/monetisation/TimeSpanFormat.h"
#include "game/screens/common/ButtonSmart.h"
#include "game/screens/offers/ScreenParts.h"
#include "game/screens/offers/UiPurchasedNoAdsViewPresenter.h"
#include "game/screens/offers/UiSchemeOfferNoAds.h"
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"
#include "game/ui_framework/IModalWindowController.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {
using namespace screen_parts;

// The three pointers may be null. Without the scheme, Open never waits for other screens; without
// the purchased presenter, a success ends with closing; without the settings presenter, its no-ads
// button is left alone.
UiOfferNoAdsViewPresenter::UiOfferNoAdsViewPresenter(GameConfig &gameConfig, IPurchaseController &purchaseController,
                                                     IModalWindowController &modalWindowController,
                                                     engine::Scheduler &scheduler, INetworkReachability &network,
                                                     UiSettingsOpenViewPresenter *settingsOpenViewPresenter,
                                                     UiPurchasedNoAdsViewPresenter *purchasedNoAdsViewPresenter,
                                                     UiSchemeOfferNoAds *schemeOfferNoAds)
    : _gameConfig(gameConfig), _purchaseController(purchaseController), _modalWindowController(modalWindowController),
      _scheduler(scheduler), _network(network), _settingsOpenViewPresenter(settingsOpenViewPresenter),
      _purchasedNoAdsViewPresenter(purchasedNoAdsViewPresenter), _schemeOfferNoAds(schemeOfferNoAds) {}

void UiOfferNoAdsViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiOfferNoAdsView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    // The cleanup hangs on the hide event rather than on Close, because Close only reaches Hide
    // after its clip.
    Disposables.Add(OnHide().Subscribe([this] { ResetStates(); }));
    for (engine::Button *close : {view->buttonClose.Get(), view->buttonCloseBack.Get()}) {
        if (close != nullptr)
            Disposables.Add(close->OnClick().Subscribe([this] { Close(); }));
    }
    if (ButtonSmart *buy = view->buttonBuy.Get())
        buy->Construct(_gameConfig, _scheduler, _network);
    if (ButtonSmart *buy = view->buttonBuy.Get(); buy != nullptr && buy->Button.Get() != nullptr) {
        engine::ObjectRef<ButtonSmart> ref(buy);
        Disposables.Add(buy->Button->OnClick().Subscribe([this, ref] {
            ButtonSmart *button = ref.Get();
            // The press is checked again here: the button must still exist, allow activation and
            // be interactable, which BuyOffer switches off while a purchase runs.
            if (button != nullptr && button->CanActivate() && button->Button->interactable)
                BuyOffer(_lastOfferId);
        }));
    }
}

// The two intervals and the closing delay call back into this presenter, so they are stopped
// before the base is disposed.
void UiOfferNoAdsViewPresenter::Dispose() {
    _leftTimeUpdate.Cancel();
    _needReOpenDisposable.Cancel();
    _showSaleMark.Kill();
    _closing.Kill();
    UiPresenter::Dispose();
}

void UiOfferNoAdsViewPresenter::Open(const std::string &offerId, int32_t leftTimeSeconds, OfferAction buySuccessAction,
                                     OfferAction buyFailAction, OfferAction closeAction) {
    // Everything is stored before the first early return, because RetryTick reopens from these
    // members. The actions come by value, so when RetryTick passes the members themselves they are
    // copied before being overwritten.
    _lastOfferId = offerId;
    _lastLeftTime = leftTimeSeconds;
    _buySuccessAction = std::move(buySuccessAction);
    _buyFailAction = std::move(buyFailAction);
    _closeAction = std::move(closeAction);
    _needReOpenDisposable.Cancel();

    IUiPresenter *shown = nullptr;
    const bool hasShowAny = _schemeOfferNoAds != nullptr && _schemeOfferNoAds->HasShowAny(shown);
    engine::Log::Info(kLogOwner, "Open offerId = " + offerId +
                                     "; leftTimeSeconds = " + std::to_string(leftTimeSeconds) +
                                     "; hasShowAny = " + (hasShowAny ? "True" : "False"));
    UiOfferNoAdsView *view = View();
    // Another screen has priority: the popup stays off and the retry takes over, with no action
    // called yet.
    if (hasShowAny) {
        if (view != nullptr)
            view->GameObject().SetActive(false);
        StartRetry();
        return;
    }
    const ConfigOffers *offers = _gameConfig.GetConfigOffersData();
    const ConfigOffersScheme *row = offers != nullptr ? offers->GetData(offerId) : nullptr;
    if (row == nullptr) {
        // The class named is the one the offer's old popup logged under.
        engine::Log::Error("UiOfferSpecialViewPresenter", "Open error not found data for offerId = " + offerId);
        // An unknown offer leaves through Close, so the caller's close action still runs.
        Close();
        return;
    }
    if (view == nullptr)
        return;
    if (ButtonSmart *buy = view->buttonBuy.Get())
        buy->ResetState();
    Show();
    if (view->animator.Get() != nullptr)
        view->animator->SetTrigger(view->triggerShow);
    view->GetTransform().SetAsLastSibling();
    SetText(view->textTitle.Get(), Translate(row->SpecialOffers_Title, {}));
    if (leftTimeSeconds > 0)
        StartShowTimer(leftTimeSeconds);
    SetText(view->textTickedCount.Get(),
            std::to_string(_gameConfig.GetConfigOffersData()->GetOfferKeyValueData(offerId).Tickets));
    const int32_t discount = row->SpecialOffers_Discount;
    // Both blocks start hidden and appear only after the show clip's length, and only with a
    // discount above zero.
    SetActive(view->rootDiscount.Get(), false);
    SetActive(view->rootTimer.Get(), false);
    _showSaleMark.Kill();
    if (discount > 0) {
        const float delay =
            AnimationHelperStatic::GetAnimationDuration(view->animator.Get(), view->animationShowClipName);
        // The delayed call captures a view reference and not the presenter, and it is tied to the
        // view's object as well, so it cannot reach a destroyed view.
        engine::ObjectRef<UiOfferNoAdsView> ref(view);
        _showSaleMark = UiViewExtensions::Runner().DelayedCall(delay, [ref] {
            if (UiOfferNoAdsView *shownView = ref.Get())
                shownView->ShowTimerAndSaleMarkWithAnimation();
        });
        // The reveal runs on unscaled time, so it also comes while game time is stopped. The
        // countdown and the retry use scaled time.
        _showSaleMark.SetIgnoreTimeScale(true);
        engine::TieTo(_showSaleMark, view->GameObject());
    }
    SetActive(view->rootSaleBg.Get(), discount > 0);
    SetText(view->textDiscount.Get(), std::to_string(discount) + "%");
    ShowPrice(*row);
}

// Needs a view and loaded offer data, which Open has checked. An empty store price means not known
// yet: the loader shows, the real price is hidden and buying is off. The full price is not
// computed from the percentage but is the store price of the parent offer's product. With a
// discount of 30, the label reads "30%" and the crossed-out text is the parent's price.
void UiOfferNoAdsViewPresenter::ShowPrice(const ConfigOffersScheme &row) {
    UiOfferNoAdsView *view = View();
    const ConfigOffers &offers = *_gameConfig.GetConfigOffersData();
    const std::string price = _purchaseController.GetLocalizedPriceString(
        _purchaseController.GetProductById(offers.GetProductId(row.SpecialOffers_ID)));
    const bool hasPrice = !price.empty();
    const bool hasDiscount = row.SpecialOffers_Discount > 0;
    SetText(view->textPriceReal.Get(), price);
    SetActive(view->textPriceReal.Get(), hasPrice);
    SetActive(view->textPriceFull.Get(), hasDiscount);
    SetActive(view->rootLoader.Get(), !hasPrice);
    SetInteractable(view->buttonBuy.Get(), hasPrice);
    if (!hasDiscount || !hasPrice)
        return;
    // With no parent offer there is nothing to compare with, so the crossed-out price is hidden.
    if (offers.GetData(row.SpecialOffers_ParentID) == nullptr) {
        SetActive(view->textPriceFull.Get(), false);
        return;
    }
    SetText(view->textPriceFull.Get(), _purchaseController.GetLocalizedPriceString(_purchaseController.GetProductById(
                                           offers.GetProductId(row.SpecialOffers_ParentID))));
}

void UiOfferNoAdsViewPresenter::StartRetry() {
    _needReOpenDisposable.Cancel();
    _needReOpenDisposable = _scheduler.Interval(1.0, engine::TimeKind::Scaled, [this] { RetryTick(); });
}

void UiOfferNoAdsViewPresenter::RetryTick() {
    // Waiting uses up the discount window. Starting from 3, the ticks leave 2, 1 and 0; the popup
    // can still open at 2 or 1, and at 0 the retry gives up. A start value of 0 means no window,
    // so the wait goes on until the other screens are gone.
    if (_lastLeftTime > 0) {
        --_lastLeftTime;
        // The discount window ran out while the other screens stayed open.
        if (_lastLeftTime <= 0) {
            _needReOpenDisposable.Cancel();
            return;
        }
    }
    IUiPresenter *shown = nullptr;
    if (_schemeOfferNoAds != nullptr && _schemeOfferNoAds->HasShowAny(shown))
        return;
    // The retry stops before reopening; Open starts a new one if a screen blocks it again.
    _needReOpenDisposable.Cancel();
    Open(_lastOfferId, _lastLeftTime, _buySuccessAction, _buyFailAction, _closeAction);
}

void UiOfferNoAdsViewPresenter::StartShowTimer(int32_t left) {
    _leftTimeUpdate.Cancel();
    ShowLeftTime(left);
    // The first value is shown at once and the interval counts on from it: 90 now, 89 at the first
    // tick. The counter is shared so that copies of the callback work on one number, and it is
    // separate from _lastLeftTime.
    auto next = std::make_shared<int32_t>(left);
    _leftTimeUpdate = _scheduler.Interval(1.0, engine::TimeKind::Scaled, [this, next] { ShowLeftTime(--*next); });
}

void UiOfferNoAdsViewPresenter::ShowLeftTime(int32_t left) {
    UiOfferNoAdsView *view = View();
    if (view != nullptr)
        SetText(view->textTimer.Get(), FormatTimeSpan(left, _localization->GetTimeFormatFull()));
}

void UiOfferNoAdsViewPresenter::BuyOffer(const std::string &offerId) {
    UiOfferNoAdsView *view = View();
    // Switched off before the purchase starts, so a second press cannot start another. ResetStates
    // switches it on again when the popup hides.
    if (view != nullptr)
        SetInteractable(view->buttonBuy.Get(), false);
    const ConfigOffers *offers = _gameConfig.GetConfigOffersData();
    const std::string productId = offers != nullptr ? offers->GetProductId(offerId) : std::string();
    _purchaseController.Purchase(
        productId, [this](const PurchaseStatus &) { BuyOfferSuccess(); },
        [this](const PurchaseFailureStatus &failure) {
            // The store already holds this purchase: the button stays off until the next opening.
            if (failure.PurchaseFailureReason == sdk::PurchaseFailureReason::DuplicateTransaction)
                return;
            BuyOfferFail();
        });
}

void UiOfferNoAdsViewPresenter::BuyOfferSuccess() {
    if (_buySuccessAction) {
        // Moved out and cleared before the call, so the action runs at most once per opening even
        // if it leads back here.
        OfferAction action = std::move(_buySuccessAction);
        _buySuccessAction = nullptr;
        action(_lastOfferId);
    }
    // The banner opens once the hide clip is over, and the settings button goes after the banner's
    // own animation.
    Close([this] {
        if (_purchasedNoAdsViewPresenter == nullptr)
            return;
        _purchasedNoAdsViewPresenter->OpenAndHideAfterPlayAnimation([this] {
            if (_settingsOpenViewPresenter != nullptr)
                _settingsOpenViewPresenter->HideNoAdsButtonWithAnimation();
        });
    });
}

void UiOfferNoAdsViewPresenter::BuyOfferFail() {
    // The fail action and the closing wait until the player confirms the message, so the popup
    // stays open beneath it.
    _modalWindowController.UiNotificationOk(Translate("ui_message_purchase_failed", {}), [this] {
        if (_buyFailAction) {
            OfferAction action = std::move(_buyFailAction);
            _buyFailAction = nullptr;
            action(_lastOfferId);
        }
        Close();
    });
}

void UiOfferNoAdsViewPresenter::Close(std::function<void()> complete) {
    // Closing also ends a pending retry, so a dismissed offer does not come back by itself.
    _needReOpenDisposable.Cancel();
    UiOfferNoAdsView *view = View();
    engine::Animator *animator = view != nullptr ? view->animator.Get() : nullptr;
    if (animator != nullptr)
        animator->SetTrigger(view->triggerHide);
    const float length =
        view != nullptr ? AnimationHelperStatic::GetAnimationDuration(animator, view->animationHideClipName) : 0.0f;
    // Hide comes last because it leads to ResetStates, which clears the close action and the offer
    // id used here. The action is called through a local copy, so it stays intact if the member
    // changes during the call.
    auto finish = [this, complete = std::move(complete)] {
        if (_closeAction) {
            OfferAction action = _closeAction;
            action(_lastOfferId);
        }
        if (complete)
            complete();
        Hide();
    };
    // A repeated Close replaces the waiting finish, so two presses during the hide clip run the
    // close action once.
    _closing.Kill();
    // With no view or no clip length there is nothing to wait for, and the popup finishes within
    // this call.
    if (length <= 0.0f) {
        finish();
        return;
    }
    _closing = UiViewExtensions::Runner().DelayedCall(length, std::move(finish));
}

// Runs on each hide. Dropping the actions releases whatever the caller captured in them, and the
// countdown stops with them.
void UiOfferNoAdsViewPresenter::ResetStates() {
    _buySuccessAction = nullptr;
    _buyFailAction = nullptr;
    _closeAction = nullptr;
    _lastOfferId.clear();
    _leftTimeUpdate.Cancel();
    if (UiOfferNoAdsView *view = View())
        SetInteractable(view->buttonBuy.Get(), true);
}

} // namespace game
