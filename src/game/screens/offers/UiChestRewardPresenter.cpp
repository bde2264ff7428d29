/*
 * Runs one popup for two reward sources, a chest spot given to Open or a currency offer given to
 * OpenUiOffer. Each opening stores its source, starts the show animation, fills the view and picks
 * the ticket or the ad button. Both buttons lead to Reward, a ticket directly and an ad through
 * its result callback; Reward grants and then calls Close. _hasCallReward ties them together:
 * Reward sets it to block a second grant, Close reads it to tell a claimed popup from a dismissed
 * one and then clears it.
 */
#include "game/screens/offers/UiChestRewardPresenter.h"

#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/AdPlacement.h"
#include "game/monetisation/IAdController.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/monetisation/RwChestPlacementItemData.h"
#include "game/monetisation/RwUiOfferProvider.h"
#include "game/monetisation/UiOfferDataChest.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game {
namespace {

constexpr float kOfferCreditDelay = 0.5f;
constexpr float kOfferFxLifetime = 1.0f;

} // namespace

UiChestRewardPresenter::UiChestRewardPresenter(engine::SignalBus &, GameConfig &gameConfig,
                                               PoolController &poolController, IAdController &adController,
                                               ILocalizationProvider &localization,
                                               IGameDataController &gameDataController,
                                               ICurrencyController &currencyController,
                                               ICharactersController &charactersController)
    : _gameConfig(gameConfig), _poolController(poolController), _adController(adController), _texts(localization),
      _gameDataController(gameDataController), _currencyController(currencyController),
      _charactersController(charactersController) {}

UiChestRewardPresenter::~UiChestRewardPresenter() {
    *_alive = false;
}

void UiChestRewardPresenter::Initialize() {
    UiPresenter::Initialize();
    UiChestReward *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    for (engine::Button *close : {view->buttonClose.Get(), view->buttonCloseBack.Get()}) {
        if (close != nullptr)
            Disposables.Add(close->OnClick().Subscribe([this](engine::Unit) { Close(); }));
    }
    // The handler keeps an ObjectRef rather than the raw pointer, so a press that arrives once the
    // button is gone fails the test instead of reaching it.
    if (ButtonRewardSmart *reward = view->buttonReward.Get()) {
        engine::ObjectRef<ButtonRewardSmart> ref(*reward);
        if (engine::Button *button = reward->Button.Get())
            Disposables.Add(button->OnClick().Subscribe([this, ref](engine::Unit) {
                if (ref && ref->CanActivate())
                    ButtonRewardPressed();
            }));
    }
    if (engine::Button *tickets = view->buttonTickets.Get())
        Disposables.Add(tickets->OnClick().Subscribe([this](engine::Unit) { Reward(true); }));
    // With a ticket in hand the ad button is hidden, so the rewarded ad counts as offered only at
    // a ticket amount of zero or less.
    Disposables.Add(OnShow().Subscribe([this](UiPresenter<> *) {
        if (_currencyController.GetTicketCurrencyAmount() <= 0)
            SendAnalyticsEventRewardedOffer();
    }));
}

void UiChestRewardPresenter::Dispose() {
    *_alive = false;
    // The delayed credit's callback uses this presenter, so it must not fire after disposal.
    _creditDelay.Kill();
    UiPresenter::Dispose();
}

void UiChestRewardPresenter::Open(RwChestPlacement *spot) {
    UiChestReward *view = View();
    if (spot == nullptr || view == nullptr)
        return;
    // The source is stored before ShowAnimation, so a show handler that asks for the reward place,
    // as the analytics one does, finds it set.
    _lastRwChestPlacement = engine::ObjectRef<RwChestPlacement>(*spot);
    _hasCallReward = false;
    view->ShowAnimation(this, {});
    RwChestPlacementItemData *item = spot->GetRwPlacementItemData();
    if (item != nullptr && item->CollectedCurrency() != nullptr)
        ShowReward(_texts.Get(item->Caption(), {}), item->Icon(), *item->CollectedCurrency());
    SetRewardsButtonsState();
}

void UiChestRewardPresenter::OpenUiOffer(const UiOfferDataChest &offer) {
    UiChestReward *view = View();
    if (view == nullptr || offer.Reward == nullptr)
        return;
    _hasCallReward = false;
    _lastRwUiOfferReward = offer.Reward;
    view->ShowAnimation(this, {});
    ShowReward(_texts.Get(offer.Caption, {}), offer.IconChest, *offer.Reward);
    SetRewardsButtonsState();
}

void UiChestRewardPresenter::ShowReward(const std::string &caption, const engine::Sprite *icon,
                                        const CurrencyAmount &reward) {
    UiChestReward *view = View();
    if (engine::Text *text = view->caption.Get())
        text->SetText(caption);
    if (engine::Image *image = view->icon.Get())
        image->sprite = icon;
    // A reward without currency data clears the icon instead of leaving the picture of an earlier
    // opening.
    if (UiCurrencyView *currency = view->uiCurrencyView.Get()) {
        if (engine::Image *image = currency->icon.Get())
            image->sprite = reward.Currency() != nullptr ? reward.Currency()->Icon() : nullptr;
        if (engine::Text *amount = currency->textAmount.Get())
            amount->SetText(ExtensionsUi::FormatNumber(reward.Amount()));
    }
}

std::string UiChestRewardPresenter::GetRewardPlace() const {
    if (_lastRwUiOfferReward != nullptr)
        return AdPlacement::AdRewardedUiOfferGetCurrency;
    if (_lastRwChestPlacement)
        return AdPlacement::AdRewardedOfferGetCurrency;
    return {};
}

// The two ways to pay exclude each other: with one ticket the ticket button is on and the ad
// button off, with none it is the reverse. Call this after the source is stored, since the ad
// placement is derived from it.
void UiChestRewardPresenter::SetRewardsButtonsState() {
    UiChestReward *view = View();
    const bool hasTickets = _currencyController.HasTickets();
    SetActive(view->buttonTickets.Get(), hasTickets);
    if (ButtonRewardSmart *reward = view->buttonReward.Get()) {
        SetActive(reward, !hasTickets);
        reward->SetAdPlacement(GetRewardPlace());
    }
}

void UiChestRewardPresenter::ButtonRewardPressed() {
    if (_hasCallReward)
        return;
    // An ad claim is announced at the press, before the ad is known to be available. A claim is
    // therefore no proof of a grant; the income event is.
    if (_lastRwUiOfferReward != nullptr)
        _onClaimUiOffer.OnNext(engine::Unit{});
    const std::string place = GetRewardPlace();
    if (!_adController.IsRewardedAvailable(place))
        return;
    // The ad may end after this presenter. The weak pointer has expired once the presenter is
    // destroyed and points to false once it is disposed, and in both cases the callback leaves
    // `this` alone.
    std::weak_ptr<bool> alive = _alive;
    _adController.ShowRewarded(
        place,
        [this, alive](bool success) {
            if (success && !alive.expired() && *alive.lock())
                Reward(false);
        },
        false);
}

void UiChestRewardPresenter::Reward(bool spendTicket) {
    if (_hasCallReward)
        return;
    // Set before the grant, so a repeated call returns early and the Close below treats the popup
    // as claimed.
    _hasCallReward = true;
    if (RwChestPlacement *spot = _lastRwChestPlacement.Get()) {
        spot->Collect();
    } else if (_lastRwUiOfferReward != nullptr) {
        // The delayed call owns its own amount, because Close drops _lastRwUiOfferReward at the
        // end of this same call, well before the delay is over.
        auto copy = std::make_shared<CurrencyAmount>(_lastRwUiOfferReward->Currency(), _lastRwUiOfferReward->Amount());
        _creditDelay = UiViewExtensions::Runner().DelayedCall(kOfferCreditDelay, [this, copy] { CreditOffer(copy); });
        // On the ad path ButtonRewardPressed has already sent the claim, so only the ticket path
        // sends it here.
        if (spendTicket)
            _onClaimUiOffer.OnNext(engine::Unit{});
        _onIncomeUiOffer.OnNext(engine::Unit{});
        const AdConfig *ads = _gameConfig.GetAdConfigData();
        // Without smart mode the saved offer index moves on by one per grant, for example from 2
        // to 3, and a save is requested. A missing ad config counts as smart mode off.
        if (ads == nullptr || !ads->RwUiOfferSmartModeEnabled()) {
            if (RwUiOfferVo *record = RwUiOfferProvider::OfferRecord(_gameDataController)) {
                record->Index += 1;
                _signalBus->Fire(SignalSaveGame{});
            }
        }
    }
    if (spendTicket)
        _currencyController.SpendTicketReward();
    Close();
}

// The leader is looked up when the delay ends, not at the grant, so a death in between is noticed.
// The effect and the gradual credit share the leader's transform as their starting point.
void UiChestRewardPresenter::CreditOffer(const CurrencyAmountPtr &copy) {
    CharacterView *leader = _charactersController.PlayerMain();
    // Without a leader (dead, not yet back) there is nothing to fly from: the
    // paid reward is credited at once rather than lost.
    if (leader == nullptr || leader->IsDeath()) {
        _currencyController.AddCurrency(copy, true);
        return;
    }
    engine::Transform &root = leader->GetTransform();
    _poolController.SpawnGameObject(_gameConfig.FxRewardCurrencyFlyToResourcePanel(), &root, kOfferFxLifetime);
    _currencyController.SpendGradualToResourcePanel(copy, &root);
}

// Serves both a dismissal and the end of Reward. The order matters: the interstitial choice and
// the close event read _hasCallReward, so it is cleared last, and the spot gets CloseUi before its
// reference is reset.
void UiChestRewardPresenter::Close() {
    if (!_hasCallReward)
        _signalBus->Fire(SignalShowInterstitial{AdPlacement::AdInterstitialUiCurrencyOfferClose});
    if (RwChestPlacement *spot = _lastRwChestPlacement.Get())
        spot->CloseUi();
    _lastRwChestPlacement.Reset();
    if (_lastRwUiOfferReward != nullptr) {
        // Subscribers receive true after a grant and false after a dismissal.
        _onCloseUiOffer.OnNext(_hasCallReward);
        _lastRwUiOfferReward = nullptr;
    }
    if (UiChestReward *view = View())
        view->HideAnimation(this, {});
    _hasCallReward = false;
}

void UiChestRewardPresenter::SendAnalyticsEventRewardedOffer() {
    _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", GetRewardPlace()}}});
}

} // namespace game
