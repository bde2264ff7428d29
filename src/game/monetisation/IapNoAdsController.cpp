/*
 * Runs the no-ads offer: a repeating cycle of discount window and cooldown, the popup that sells
 * the offer, and the grant after a purchase. A level start or the building of an offer's required
 * building leads to ActivateNoAds, which resumes the cycle from the saved offer record; from then
 * on ActivateDiscount and DeactivateDiscount schedule each other by timers. The record holds the
 * current phase and the second it began, so the time left can be worked out again after a restart.
 * A bought offer is granted from the popup's callback or from the purchase stream, and
 * _grantedByScreen keeps the second from repeating the first. Initialize starts the subscriptions,
 * and Dispose ends them and cancels the timers.
 */
#include "game/monetisation/IapNoAdsController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/ITimerMainLevelController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/monetisation/MissingTable.h"
#include "game/monetisation/TimeSpanFormat.h"
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"
#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"
#include "game/screens/settings/UiSettingsNoAds.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/InvariantText.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr const char *kOwner = "IapNoAdsController";

bool IsNoAdsOffer(const ConfigOffersScheme &row) {
    // The marker may stand anywhere in the offer id and in any letter case, not only at its end.
    return engine::ContainsIgnoreCaseAscii(row.SpecialOffers_ID, IapNoAdsController::NoAdsPostfixProductId);
}

// Clamps instead of cutting off the upper bits: 5000000000 becomes 2147483647, where a plain cast
// would give 705032704.
int32_t Saturate32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// |a - b| as a 32-bit integer: a damaged save may hold any start second.
int32_t ElapsedSeconds(int64_t now, int64_t start) {
    // Subtracts as unsigned, because the distance between two 64-bit values may not fit a signed
    // one. A start that lies ahead of now counts by its distance too: now 100 and start 160 give
    // 60.
    const uint64_t difference = now >= start ? static_cast<uint64_t>(now) - static_cast<uint64_t>(start)
                                             : static_cast<uint64_t>(start) - static_cast<uint64_t>(now);
    return difference > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                                   : static_cast<int32_t>(difference);
}

// start + duration - now, without overflow for any saved start.
int64_t LeftSeconds(int64_t start, int32_t duration, int64_t now) {
    // Start 1000, duration 3600 and now 1600 leave 3000. The result is negative once the end has
    // passed, so callers that show or schedule it must handle that.
    const __int128 left = static_cast<__int128>(start) + duration - now;
    return static_cast<int64_t>(
        std::clamp<__int128>(left, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
}

// A phase that is already over gets a delay of zero instead of a negative one.
double TimerSeconds(int64_t seconds) {
    return static_cast<double>(std::max<int64_t>(0, seconds));
}

} // namespace

// The settings presenter and the popup presenter are pointers and may be null, so every use of
// them is checked. The other collaborators are references and must outlive this object.
IapNoAdsController::IapNoAdsController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                       IUiSettingsOpenViewPresenter *uiSettingsOpenViewPresenter,
                                       IGameDataController &gameDataController, ICurrencyController &currencyController,
                                       ILocalizationProvider &localizationProvider, ISceneController &sceneController,
                                       IBuildingsProvider &buildingsProvider,
                                       UiOfferNoAdsViewPresenter *uiOfferNoAdsViewPresenter,
                                       ITimerMainLevelController &timerMainLevelController,
                                       IPurchaseController &purchaseController, engine::Scheduler &scheduler)
    : _signalBus(signalBus),
      _configIap(TableOrMissing(gameConfig.GetConfigIAPData(), _missingConfigIap, kOwner, "Json/IapData")),
      _configOffers(TableOrMissing(gameConfig.GetConfigOffersData(), _missingConfigOffers, kOwner, "Json/OffersData")),
      _gameConfig(gameConfig), _uiSettingsOpenViewPresenter(uiSettingsOpenViewPresenter),
      _gameDataController(gameDataController), _currencyController(currencyController),
      _localizationProvider(localizationProvider), _sceneController(sceneController),
      _buildingsProvider(buildingsProvider), _uiOfferNoAdsViewPresenter(uiOfferNoAdsViewPresenter),
      _timerMainLevelController(timerMainLevelController), _purchaseController(purchaseController),
      _scheduler(scheduler) {}

IapNoAdsController::~IapNoAdsController() {
    Dispose();
}

// ---- start-up ----

void IapNoAdsController::Initialize() {
    // First of all: a no-ads purchase is granted even where the offer itself stays idle.
    _disposable.Add(_purchaseController.OnPurchaseComplete().Subscribe(
        [this](const PurchaseStatus &status) { OnPurchaseComplete(status); }));
    // The button and the timer marks start hidden; the button is shown only when ActivateNoAds is
    // called with activateButton.
    if (_uiSettingsOpenViewPresenter != nullptr)
        _uiSettingsOpenViewPresenter->ShowNoAdsButton(false);
    ShowTimerRoots(false);
    // With the offer switched off, the purchase subscription above is the only one that stays.
    if (!_configIap.NoAdsEnabled())
        return;
    if (_uiSettingsOpenViewPresenter != nullptr) {
        _disposable.Add(
            _uiSettingsOpenViewPresenter->OnButtonNoAdPressed().Subscribe([this] { OpenOfferNoAds(false); }));
    }
    // A snapshot for the decision just below. Later steps ask the SDK again through IsPremium,
    // since the player may buy during the session.
    if (_gameConfig.UseVexolt())
        _isPremium = sdk::Vexolt::isPremium();
    // Without the level start subscription the discount cycle does not begin by itself for a
    // premium player or on a travel level.
    if (_isPremium || _sceneController.IsTravelLevel())
        return;
    _disposable.Add(_signalBus.GetStream<SignalLevelStart>().Subscribe([this] { LevelStart(); }));
}

void IapNoAdsController::Dispose() {
    // The destructor calls Dispose again, so a second call must do nothing.
    if (_isDisposed)
        return;
    // The flag behind _alive is cleared as well, because the popup can still hold callbacks into
    // this object; they check it before touching anything.
    _isDisposed = true;
    *_alive = false;
    _disposable.Dispose();
    _buildingBuildSubscription.Dispose();
    _activeTimer.Cancel();
    _cooldownTimer.Cancel();
    _updateTimeTimer.Cancel();
    _forgetGrantedByScreen.Cancel();
    // These callbacks capture this, so none of them may be left pending.
    for (engine::CallHandle &delay : _delays)
        delay.Cancel();
}

void IapNoAdsController::LevelStart() {
    if (IsPremium())
        return;
    // Subscribed before the building check, so that a building finished later in the level can
    // still bring up the offer.
    _buildingBuildSubscription.Add(_signalBus.GetStream<SignalBuildingBuild>().Subscribe(
        [this](const SignalBuildingBuild &signal) { BuildingBuild(signal.Building); }));
    if (!CheckRequiredNoAdsBuilding())
        return;
    // Shows the button and resumes the cycle without opening the popup. The popup has its own
    // delayed step below, taken only on the first game start and when the settings allow it.
    ActivateNoAds(true, false, true);
    if (_configIap.NoAdsRepeatPopupGameStartEnable() && _sceneController.IsFirstGameInit())
        ShowOfferNoAdsWithDelay(_configIap.NoAdsRepeatPopupGameStartDelayShow());
}

void IapNoAdsController::BuildingBuild(const BuildingView *building) {
    const game::BuildingData *data = building != nullptr ? building->BuildingData() : nullptr;
    // Stops for a premium player, for a view without data and for a building that no offers row
    // requires.
    if (IsPremium() || data == nullptr || GetOfferForBuilding(data->Id()) == nullptr)
        return;
    const ConfigOffersScheme *candidate = GetActualOffersBySort();
    // With this flag saved, CheckRequiredNoAdsBuilding succeeds at later level starts without
    // looking at the building.
    if (auto gameData = _gameDataController.CurrentGameData())
        gameData->HasBuildNoAdsBuilding = true;
    _signalBus.Fire(SignalSaveGame{});
    const double delay = _configIap.NoAdsDelayShow();
    // Decided now and carried into the delayed call, so the offer's state at the moment of
    // building counts and not the one when the delay ends.
    const bool hasDiscount = candidate != nullptr && candidate->SpecialOffers_Discount > 0;
    _delays.push_back(_scheduler.Delay(delay, engine::TimeKind::Scaled, [this, hasDiscount] {
        if (hasDiscount)
            ActivateNoAds(true, false, false);
    }));
    // Registered after the first, so it runs after it.
    ShowOfferNoAdsWithDelay(_configIap.NoAdsDelayShow());
}

void IapNoAdsController::ShowOfferNoAdsWithDelay(float delay) {
    // Premium is checked when the delay ends and not when it starts, because the player may have
    // bought the offer in between.
    _delays.push_back(_scheduler.Delay(delay, engine::TimeKind::Scaled, [this] {
        if (!IsPremium())
            OpenOfferNoAds(false);
    }));
}

// ---- offer choice ----

const std::vector<OfferNoAdsSelectData> &IapNoAdsController::GetActualOffersBySortPriority() {
    // The list is a member that each call rebuilds, so the returned reference shows the result of
    // the latest call only.
    _candidates.clear();
    for (const ConfigOffersScheme &row : _configOffers.ConfigOffersData) {
        if (IsNoAdsOffer(row) && IsBuilt(row.SpecialOffers_ReqBuilding))
            _candidates.push_back({row.SpecialOffers_ID, row.SpecialOffers_ReqBuilding, row.SpecialOffers_Priority});
    }
    // Lowest priority first, so callers take the last element. The sort is stable: with priorities
    // 1, 3 and 3, the later table row of the two with 3 is chosen.
    std::stable_sort(_candidates.begin(), _candidates.end(),
                     [](const OfferNoAdsSelectData &a, const OfferNoAdsSelectData &b) {
                         return a.SpecialOffersPriority < b.SpecialOffersPriority;
                     });
    return _candidates;
}

// Picks the strongest candidate whose building stands and falls back to the id NoAds when there is
// none. Despite the name it does not check that the row has a discount; ActivateNoAds does that
// itself.
std::string IapNoAdsController::GetNoAdsOfferIdWithDiscount() {
    const auto &candidates = GetActualOffersBySortPriority();
    return candidates.empty() ? std::string("NoAds") : candidates.back().SpecialOffersID;
}

// The same choice as GetNoAdsOfferIdWithDiscount, but as a table row, and null instead of a
// fallback id when no candidate exists.
const ConfigOffersScheme *IapNoAdsController::GetActualOffersBySort() {
    const auto &candidates = GetActualOffersBySortPriority();
    return candidates.empty() ? nullptr : _configOffers.GetData(candidates.back().SpecialOffersID);
}

std::string IapNoAdsController::GetNoAdsOfferIdWithOutDiscount() const {
    // The first matching row in table order wins. Its required building is not looked at, so a
    // full-price offer can be found before anything is built.
    for (const ConfigOffersScheme &row : _configOffers.ConfigOffersData) {
        if (IsNoAdsOffer(row) && row.SpecialOffers_Discount == 0)
            return row.SpecialOffers_ID;
    }
    return {};
}

std::string IapNoAdsController::GetNoAdsOfferId() {
    const std::string fullPrice = GetNoAdsOfferIdWithOutDiscount();
    // The discount pick is used during a discount window, and also when the table has no
    // full-price row. Otherwise the full-price id is returned.
    if (_isActiveDiscount || fullPrice.empty())
        return GetNoAdsOfferIdWithDiscount();
    return fullPrice;
}

bool IapNoAdsController::IsBuilt(const std::string &buildingId) {
    if (buildingId.empty())
        return false;
    const BuildingView *view = _buildingsProvider.GetBuildingViewById(buildingId);
    // A view alone is not enough: at level 0 the building does not count as built.
    return view != nullptr && view->Level() > 0;
}

bool IapNoAdsController::CheckRequiredNoAdsBuilding() {
    std::shared_ptr<GameDataVo> gameData = _gameDataController.CurrentGameData();
    // Once remembered in the save the answer stays true, whatever the building views say later.
    if (gameData != nullptr && gameData->HasBuildNoAdsBuilding)
        return true;
    if (!IsBuilt(_configOffers.GetNoAdsReqBuilding(GetNoAdsOfferIdWithDiscount())))
        return false;
    if (gameData != nullptr)
        gameData->HasBuildNoAdsBuilding = true;
    _signalBus.Fire(SignalSaveGame{});
    return true;
}

// Compares ids exactly over all rows, not only the no-ads ones, and returns a pointer into the
// table itself, not a copy.
const ConfigOffersScheme *IapNoAdsController::GetOfferForBuilding(const std::string &buildingId) {
    for (const ConfigOffersScheme &row : _configOffers.ConfigOffersData) {
        if (row.SpecialOffers_ReqBuilding == buildingId)
            return &row;
    }
    return nullptr;
}

// ---- the discount cycle ----

void IapNoAdsController::ActivateNoAds(bool isEnable, bool showUiIsActivate, bool activateButton) {
    if (activateButton && _uiSettingsOpenViewPresenter != nullptr)
        _uiSettingsOpenViewPresenter->ShowNoAdsButton(isEnable);
    NoAdsOfferVo &offer = Offer();
    // Puts the record back to its untouched state, inactive with start 0. That pair is what the
    // check further down takes as never started, so a later enable opens a fresh discount window.
    if (!isEnable) {
        offer.IsActiveDiscount = false;
        offer.LastUsedTime = 0;
        _activeTimer.Cancel();
        _cooldownTimer.Cancel();
        _updateTimeTimer.Cancel();
        ShowTimerRoots(false);
        return;
    }
    const ConfigOffersScheme *row = _configOffers.GetData(GetNoAdsOfferIdWithDiscount());
    // Without a discounted row there is no cycle to run; the button set above stays as it is.
    if (row == nullptr || row->SpecialOffers_Discount == 0)
        return;
    // Inactive with start 0 means that no window has ever been opened, so the first one begins
    // now. Inactive with any other start is a cooldown in progress.
    if (!offer.IsActiveDiscount && offer.LastUsedTime == 0 && row->SpecialOffers_Discount > 0) {
        offer.IsActiveDiscount = true;
        offer.LastUsedTime = Now();
    }
    const int32_t elapsed = ElapsedSeconds(Now(), offer.LastUsedTime);
    if (offer.IsActiveDiscount) {
        // With a duration of 3600 and 600 seconds elapsed, 3000 remain; with 5000 elapsed the
        // result is -1400, and the timer closes the window without further delay. Saving is
        // skipped on purpose: SaveData would stamp a new start second and lengthen the window on
        // every level start.
        ActivateDiscount(int64_t{row->SpecialOffers_Duration} - elapsed, showUiIsActivate, true);
    } else {
        const int64_t cooldown = _configIap.NoAdsRepeatPopupCooldown();
        // With a cooldown of 600, 200 elapsed seconds leave 400, and the saved start is kept. With
        // 700 elapsed the remainder would be -100, so the other branch is taken.
        if (cooldown - elapsed >= 0)
            DeactivateDiscount(cooldown - elapsed, true);
        else
            DeactivateDiscount(cooldown, false); // saves, so a full cooldown runs from now
    }
    // Guards against a second refresh timer when this runs more than once. The first call paints
    // the countdown at once instead of leaving it stale for a second.
    if (!_updateTimeTimer.IsActive()) {
        DiscountUpdateUI();
        _updateTimeTimer = _scheduler.Interval(1.0, engine::TimeKind::Scaled, [this] { DiscountUpdateUI(); });
    }
}

void IapNoAdsController::ActivateDiscount(int64_t leftTime, bool showUiIsActivate, bool skipSaveData) {
    // This can also run from a timer long after the check at level start, so premium is checked
    // again. A premium player ends the cycle here, as no new phase timer is set.
    if (IsPremium()) {
        StopCountdownRefresh();
        return;
    }
    // Set before SaveData, which copies it into the record, and before GetNoAdsOfferId, which
    // depends on it to return the discounted id.
    _isActiveDiscount = true;
    if (!skipSaveData)
        SaveData();
    DiscountUpdateUI();
    if (UiSettingsNoAds *noAd =
            _uiSettingsOpenViewPresenter != nullptr ? _uiSettingsOpenViewPresenter->NoAd() : nullptr)
        noAd->ShowTimerAndSaleMarkWithAnimation(true);
    // Keeps at most one pending end for the window when this is called again while one is running.
    _activeTimer.Cancel();
    _activeTimer = _scheduler.Delay(TimerSeconds(leftTime), engine::TimeKind::Scaled, [this] {
        _activeTimer.Cancel();
        // Saves, so the cooldown is counted from the moment the window closes.
        DeactivateDiscount(_configIap.NoAdsRepeatPopupCooldown(), false);
    });
    if (showUiIsActivate)
        OpenOfferNoAds(true);
    // Sent last, after the flag has changed, so listeners get the id that fits the new phase.
    _onOfferChange.OnNext(GetNoAdsOfferId());
}

void IapNoAdsController::DeactivateDiscount(int64_t leftTime, bool skipSaveData) {
    if (IsPremium()) {
        StopCountdownRefresh();
        return;
    }
    // From here on GetNoAdsOfferId returns the full-price id, if the table has one. The saving and
    // the notice below rely on this, as in ActivateDiscount.
    _isActiveDiscount = false;
    if (!skipSaveData)
        SaveData();
    DiscountUpdateUI();
    if (UiSettingsNoAds *noAd =
            _uiSettingsOpenViewPresenter != nullptr ? _uiSettingsOpenViewPresenter->NoAd() : nullptr)
        noAd->ShowTimerAndSaleMarkWithAnimation(false);
    _cooldownTimer.Cancel();
    _cooldownTimer = _scheduler.Delay(TimerSeconds(leftTime), engine::TimeKind::Scaled, [this] {
        _cooldownTimer.Cancel();
        // The row is chosen again when the cooldown ends, so a building finished meanwhile can
        // bring a different offer into the next window.
        const ConfigOffersScheme *row = _configOffers.GetData(GetNoAdsOfferIdWithDiscount());
        // The new window gets its full duration, opens the popup and is saved with a new start
        // second. Without a row no further phase is scheduled, and the countdown refresh stops.
        if (row != nullptr)
            ActivateDiscount(row->SpecialOffers_Duration, true, false);
        else
            StopCountdownRefresh();
    });
    // A popup that is on screen still shows the discount that has just ended, so it is opened
    // again with the new id. A closed one is left closed.
    if (_uiOfferNoAdsViewPresenter != nullptr && _uiOfferNoAdsViewPresenter->IsShow())
        OpenOfferNoAds(true);
    _onOfferChange.OnNext(GetNoAdsOfferId());
}

void IapNoAdsController::SaveData() {
    NoAdsOfferVo &offer = Offer();
    offer.IsActiveDiscount = _isActiveDiscount;
    // Marks the start of whichever phase has just begun, window or cooldown. Call it only on a
    // change of phase, since the time left is counted from here.
    offer.LastUsedTime = Now();
    _signalBus.Fire(SignalSaveGame{});
}

void IapNoAdsController::DiscountUpdateUI() {
    if (!_isActiveDiscount)
        return;
    const ConfigOffersScheme *row = _configOffers.GetData(GetNoAdsOfferIdWithDiscount());
    UiSettingsNoAds *noAd = _uiSettingsOpenViewPresenter != nullptr ? _uiSettingsOpenViewPresenter->NoAd() : nullptr;
    engine::Text *text = noAd != nullptr ? noAd->textDiscountCountdown.Get() : nullptr;
    // The settings view or its label may be absent, and the countdown is then skipped for this
    // tick.
    if (row == nullptr || text == nullptr)
        return;
    // A window past its end shows zero until its timer closes it.
    const int64_t left = std::max<int64_t>(0, LeftSeconds(Offer().LastUsedTime, row->SpecialOffers_Duration, Now()));
    // The switch is at one minute: 60 seconds still use the hours and minutes format, 59 use
    // minutes and seconds.
    const std::string format = left < 60 ? _localizationProvider.GetTimeFormatMinutesSeconds()
                                         : _localizationProvider.GetTimeFormatHoursMinutes();
    text->SetText(FormatTimeSpan(left, format));
}

void IapNoAdsController::StopCountdownRefresh() {
    // Stops only the one-second repaint; the window and cooldown timers are left alone.
    _updateTimeTimer.Cancel();
}

void IapNoAdsController::ShowTimerRoots(bool value) {
    UiSettingsNoAds *noAd = _uiSettingsOpenViewPresenter != nullptr ? _uiSettingsOpenViewPresenter->NoAd() : nullptr;
    if (noAd == nullptr)
        return;
    for (engine::SceneObject *root : {noAd->rootTimer.Get(), noAd->rootSaleMark.Get()}) {
        if (root != nullptr)
            root->SetActive(value);
    }
}

// ---- the popup and the grant ----

void IapNoAdsController::OpenOfferNoAds(bool needReopen) {
    if (_uiOfferNoAdsViewPresenter == nullptr)
        return;
    // An open popup is left as it is unless the caller asks for a reopen, as the changes of phase
    // do to refresh its contents.
    if (!needReopen && _uiOfferNoAdsViewPresenter->IsShow())
        return;
    const std::string offerId = GetNoAdsOfferId();
    const ConfigOffersScheme *row = _configOffers.GetData(offerId);
    // Without a row the popup reports the unknown id itself.
    const int32_t left =
        row != nullptr ? Saturate32(LeftSeconds(Offer().LastUsedTime, row->SpecialOffers_Duration, Now())) : 0;
    // The popup may keep its callbacks longer than this object lives. The weak pointer covers
    // destruction, and the flag it points to covers an object that is disposed but still exists.
    std::weak_ptr<bool> alive = _alive;
    _uiOfferNoAdsViewPresenter->Open(
        offerId, left,
        [this, alive](const std::string &id) {
            if (auto isAlive = alive.lock(); isAlive && *isAlive)
                BuyOfferSuccess(id, false);
        },
        {},
        [this, alive](const std::string &id) {
            if (auto isAlive = alive.lock(); isAlive && *isAlive)
                CloseOffer(id);
        });
}

void IapNoAdsController::CloseOffer(const std::string &offerId) {
    (void)offerId;
    if (_uiSettingsOpenViewPresenter == nullptr)
        return;
    engine::Button *shop = _uiSettingsOpenViewPresenter->ShopButton();
    // The fly animation is played only when the shop button is missing or inactive.
    if (shop == nullptr || !shop->GameObject().ActiveSelf())
        _uiSettingsOpenViewPresenter->AnimationNoAdShowFly();
}

void IapNoAdsController::BuyOfferSuccess(const std::string &offerId, bool hideButtonNoAdsNow) {
    engine::Log::Info(kOwner, "BuyOfferSuccess offerId = " + offerId);
    GrantOffer(offerId);
    // The purchase's own grant, which follows in the same call chain, skips it.
    _grantedByScreen = _configOffers.GetProductId(offerId);
    // Drops the clearing left from an earlier purchase, which could otherwise erase the new note
    // too early.
    _forgetGrantedByScreen.Cancel();
    // The note lasts until the next frame at the latest, so a later delivery of the same product
    // is not mistaken for this one.
    _forgetGrantedByScreen = _scheduler.NextFrame([this] { _grantedByScreen.clear(); });
    // The popup passes false here, so after its purchase this call leaves the button and the saved
    // record untouched.
    if (hideButtonNoAdsNow)
        ActivateNoAds(false, true, true);
}

void IapNoAdsController::GrantOffer(const std::string &offerId) {
    const int32_t tickets = _configOffers.GetOfferKeyValueData(offerId).Tickets;
    const CurrencyData *ticket = _currencyController.GetTicketCurrencyData();
    // Tickets that cannot be paid out for lack of a currency are logged, and the grant still goes
    // on to premium below.
    if (ticket == nullptr && tickets > 0)
        engine::Log::Error(kOwner, "BuyOfferSuccess error : no ticket currency for offerId = " + offerId);
    else if (ticket != nullptr)
        _currencyController.AddCurrency(std::make_shared<CurrencyAmount>(ticket, tickets), true, false, false);
    sdk::Vexolt::enablePremium();
}

// A no-ads purchase that no screen granted (redelivered, promoted, or
// finished after its popup closed) is granted here.
void IapNoAdsController::OnPurchaseComplete(const PurchaseStatus &status) {
    const std::string &productId = status.Data.ProductId;
    const ConfigOffersScheme *offer = nullptr;
    for (const ConfigOffersScheme &row : _configOffers.ConfigOffersData) {
        // An empty product id matches nothing; otherwise it would fit each no-ads row that has no
        // product id.
        if (IsNoAdsOffer(row) && !productId.empty() && row.SpecialOffersProductId == productId) {
            offer = &row;
            break;
        }
    }
    if (offer == nullptr)
        return;
    // The popup has already granted this purchase, so it is skipped once and the note is used up.
    if (!_grantedByScreen.empty() && _grantedByScreen == productId) {
        _grantedByScreen.clear();
        return;
    }
    engine::Log::Info(kOwner, "grants the purchased offer " + offer->SpecialOffers_ID + " without its screen");
    GrantOffer(offer->SpecialOffers_ID);
    // No screen handles this purchase, so the button is hidden and the cycle's timers are stopped
    // here.
    ActivateNoAds(false, true, true);
}

bool IapNoAdsController::IsPremium() const {
    // Asked anew each time, so a purchase made during the session stops the next step of the
    // cycle.
    return sdk::Vexolt::isPremium();
}

NoAdsOfferVo &IapNoAdsController::Offer() {
    if (std::shared_ptr<NoAdsOfferVo> offer = _gameDataController.GetNoAdsOffer())
        return *offer;
    // No saved game in memory: the cycle runs on a record nobody saves.
    if (_fallbackOffer == nullptr)
        _fallbackOffer = std::make_shared<NoAdsOfferVo>();
    return *_fallbackOffer;
}

int64_t IapNoAdsController::Now() const {
    // Saved start seconds and the time left are all measured on this one clock; mixing in another
    // would distort each difference.
    return _timerMainLevelController.TimePassedSeconds();
}

} // namespace game
