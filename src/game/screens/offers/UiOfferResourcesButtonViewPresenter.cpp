/*
 * Runs the offer button as a loop of two states, where Activate and Deactivate each schedule the
 * other through a delayed call. LevelStart enters the loop once, either from the saved record or
 * when the required building levels up. A tap pauses the running period and hands the stored offer
 * to the chest popup, whose close signal resumes the period or ends it. _isActive, the last offer
 * and the tween handles are shared by all these steps, so a handle is killed before a new call
 * replaces it.
 */
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITimerMainLevelController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/AdPlacement.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/monetisation/RwUiOfferProvider.h"
#include "game/screens/IUiChestRewardPresenter.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/offers/ScreenParts.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace game {
using namespace screen_parts;

UiOfferResourcesButtonViewPresenter::UiOfferResourcesButtonViewPresenter(
    GameConfig &gameConfig, ISceneController &sceneController, IBuildingsProvider &buildingsProvider,
    ITimerMainLevelController &timerMainLevelController, IGameDataController &gameDataController,
    IRwUiOfferProvider &rwUiOfferProvider, IUiChestRewardPresenter &chestRewardPresenter, engine::Scheduler &scheduler)
    : _gameConfig(gameConfig), _sceneController(sceneController), _buildingsProvider(buildingsProvider),
      _timerMainLevelController(timerMainLevelController), _gameDataController(gameDataController),
      _rwUiOfferProvider(rwUiOfferProvider), _chestRewardPresenter(chestRewardPresenter), _scheduler(scheduler) {}

void UiOfferResourcesButtonViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiOfferResourcesButtonView *view = View();
    if (view == nullptr)
        return;
    // The root goes off before the config check, so the button also stays hidden on levels where
    // the offer is disabled and nothing below is subscribed.
    SetActive(view->root.Get(), false);
    const AdConfig *ads = _gameConfig.GetAdConfigData();
    if (ads == nullptr || !ads->RwUiOfferEnabled() || _sceneController.IsTravelLevel())
        return;
    view->GetTransform().SetAsFirstSibling();
    if (engine::Button *button = view->buttonPressImage.Get())
        Disposables.Add(button->OnClick().Subscribe([this](engine::Unit) { ButtonClick(); }));
    Disposables.Add(_chestRewardPresenter.OnCloseUiOffer().Subscribe([this](bool taken) { CloseUiOffer(taken); }));
    Disposables.Add(_chestRewardPresenter.OnClaimUiOffer().Subscribe(
        [this](engine::Unit) { SendCustomRwUiOffer(EUiOfferAction::claim); }));
    Disposables.Add(_chestRewardPresenter.OnIncomeUiOffer().Subscribe(
        [this](engine::Unit) { SendCustomRwUiOffer(EUiOfferAction::income); }));
    Disposables.Add(_signalBus->GetStream<SignalLevelPrepareComplete>().Subscribe([this] {
        // Cancelling first leaves one pending start even if the signal comes twice within a frame.
        _levelStartCall.Cancel();
        _levelStartCall = _scheduler.NextFrame([this] { LevelStart(); });
    }));
}

void UiOfferResourcesButtonViewPresenter::Dispose() {
    // The pending calls and the building subscription capture this presenter, so they are stopped
    // before the base class is disposed.
    _levelStartCall.Cancel();
    _waitForBuilding.Dispose();
    for (engine::Tween *tween : {&_disappearAfterTween, &_cooldownTween, &_sliderTween, &_hideRootTween})
        tween->Kill();
    UiPresenter::Dispose();
}

void UiOfferResourcesButtonViewPresenter::LevelStart() {
    if (_hasLevelStart)
        return;
    // Set before the checks below, so a level that fails them is not tried again by a later
    // prepare signal.
    _hasLevelStart = true;
    // The bar runs over the share of the period left: a period of no length
    // has no share, and with no cooldown either the button would flip every frame.
    if (DisappearAfterTime() <= 0) {
        engine::Log::Warning(kLogOwner, "rw_ui_offer_disappear_time is " + std::to_string(DisappearAfterTime()) +
                                            ": the offer button stays off on this level");
        return;
    }
    const AdConfig *ads = _gameConfig.GetAdConfigData();
    const std::string required = ads != nullptr ? ads->RwUiOfferRequiredBuilding() : std::string();
    GameEntity *building = _buildingsProvider.GetBuildingEntityByBuildingDataId(required);
    // A missing entity, one without a view and one at level 0 all count as not built, and the code
    // then falls through to wait for the level-up signal.
    const BuildingView *view =
        building != nullptr && building->hasBuildingView() ? building->buildingView().BuildingView.Get() : nullptr;
    if (view != nullptr && view->Level() > 0) {
        RestoreOfferState();
        return;
    }
    _signalBus->GetStream<SignalBuildingLevelUp>()
        .Subscribe([this, required](const SignalBuildingLevelUp &signal) {
            const BuildingData *data = signal.Building != nullptr ? signal.Building->BuildingData() : nullptr;
            if (data == nullptr || data->Id() != required || _hasActivate)
                return;
            // Shared with RestoreOfferState, so the loop has one entry whichever path comes first.
            // A newly built building starts with a full cooldown, not with an offer.
            _hasActivate = true;
            _waitForBuilding.Clear();
            Deactivate(CooldownTime(), false);
        })
        .AddTo(_waitForBuilding);
}

// Picks up the saved state. An offer that was showing gets a whole new period, however long ago it
// was saved. A cooldown goes on with what is left: with a cooldown of 300 and 120 seconds played
// since the save, 180 remain.
void UiOfferResourcesButtonViewPresenter::RestoreOfferState() {
    if (_hasActivate)
        return;
    _hasActivate = true;
    const int64_t now = _timerMainLevelController.TimePassedSeconds();
    const RwUiOfferVo *saved = SavedState();
    const bool wasActive = saved != nullptr && saved->IsActive;
    // The absolute value keeps the elapsed time from going negative when the saved time is later
    // than the current one. With no record the saved time counts as 0.
    const int64_t elapsed = std::llabs(now - (saved != nullptr ? saved->LastUsedTime : 0));
    if (wasActive) {
        Activate(DisappearAfterTime(), false);
        return;
    }
    // A remainder of zero or more is passed on with saving skipped, because SaveData would move
    // LastUsedTime to now and the cooldown would start over at each load.
    const int64_t left = CooldownTime() - elapsed;
    if (left < 0)
        Deactivate(CooldownTime(), false);
    else
        Deactivate(left, true);
}

// Starts an offer period: the state is set before SaveData, which writes it into the record, and
// then the expiry call, the bar and the button follow. The division by the period relies on
// LevelStart having refused a period of zero or less.
void UiOfferResourcesButtonViewPresenter::Activate(int64_t duration, bool skipSaveData) {
    _isActive.SetValue(true);
    if (!skipSaveData)
        SaveData();
    UiOfferResourcesButtonView *view = View();
    _disappearAfterTween.Kill();
    _disappearAfterTween = UnscaledCall(static_cast<float>(duration), [this] {
        // The handle is emptied before the state changes, so CloseUiOffer finds no running period
        // once this one has expired.
        _disappearAfterTween = {};
        Deactivate(CooldownTime(), false);
    });
    const float period = static_cast<float>(DisappearAfterTime());
    // The tween runs over the share used up and the bar shows the rest. With 60 of 240 seconds to
    // go, from is 0.75 and the bar drains from 0.25 to 0; a full period gives 0 and a full bar.
    const float from = 1.0f - static_cast<float>(duration) / period;
    _sliderTween.Kill();
    engine::ObjectRef<UiOfferResourcesButtonView> ref(view);
    _sliderTween = UiViewExtensions::Runner().Float(from, 1.0f, static_cast<float>(duration), [ref](float value) {
        if (UiOfferResourcesButtonView *shown = ref.Get())
            shown->ShowTimeLeft(1.0f - value);
    });
    _sliderTween.SetEase(engine::Ease::Linear);
    engine::TieTo(_sliderTween, view->GameObject());
    // Draws the starting value at once, without waiting for the tween's first step.
    view->ShowTimeLeft(1.0f - from);
    // Open stores the offer and the counter goes up before the show event is sent, since the event
    // reads both. The save comes last so that it includes the new count.
    Open(_rwUiOfferProvider.GetUiOfferDataChest());
    if (std::shared_ptr<GameDataVo> data = _gameDataController.CurrentGameData())
        data->UiOfferActivateCount += 1;
    SendCustomRwUiOffer(EUiOfferAction::show);
    _signalBus->Fire(SignalSaveGame{});
}

// Starts a cooldown and plays the hide. It does not stop the offer's own expiry call or bar, so a
// caller that ends an offer early must kill them first, as CloseUiOffer does.
void UiOfferResourcesButtonViewPresenter::Deactivate(int64_t duration, bool skipSaveData) {
    _isActive.SetValue(false);
    if (!skipSaveData)
        SaveData();
    _cooldownTween.Kill();
    _cooldownTween = UnscaledCall(static_cast<float>(duration), [this] {
        _cooldownTween = {};
        Activate(DisappearAfterTime(), false);
    });
    Close();
}

// Stamps the record with the play time at which the state changed, the point RestoreOfferState
// measures from. Without a record the save signal is still fired.
void UiOfferResourcesButtonViewPresenter::SaveData() {
    if (RwUiOfferVo *saved = SavedState()) {
        saved->IsActive = _isActive.Value();
        saved->LastUsedTime = _timerMainLevelController.TimePassedSeconds();
    }
    _signalBus->Fire(SignalSaveGame{});
}

void UiOfferResourcesButtonViewPresenter::Open(const UiOfferDataChest &offer) {
    UiOfferResourcesButtonView *view = View();
    if (view == nullptr)
        return;
    // Stored even when it has no reward, so later events do not report the currency of an earlier
    // offer.
    _lastUiOfferDataChest = offer;
    if (offer.Reward == nullptr) {
        // Nothing to offer now: the button stays hidden and the period runs on.
        engine::Log::Warning(kLogOwner, "no reward to offer; the button stays hidden");
        return;
    }
    // A hide still pending from Close or from a tap would otherwise switch the root off under the
    // button just shown.
    _hideRootTween.Kill();
    SetActive(view->fxRoot.Get(), false);
    SetActive(view->root.Get(), true);
    if (UiCurrencyView *currency = view->currencyView.Get()) {
        if (engine::Image *icon = currency->icon.Get())
            icon->sprite = offer.Reward->Currency() != nullptr ? offer.Reward->Currency()->Icon() : nullptr;
        SetText(currency->textAmount.Get(), ExtensionsUi::FormatNumber(offer.Reward->Amount()));
    }
    SetTrigger(view->animator.Get(), view->triggerButtonShow);
}

void UiOfferResourcesButtonViewPresenter::Close() {
    UiOfferResourcesButtonView *view = View();
    if (view == nullptr)
        return;
    // The root stays on for the length of the hide clip, as switching it off at once would cut the
    // animation.
    const float length =
        AnimationHelperStatic::GetAnimationDuration(view->animator.Get(), view->animationButtonHideShowName);
    SetTrigger(view->animator.Get(), view->triggerButtonHide);
    HideRootAfter(length);
}

void UiOfferResourcesButtonViewPresenter::ButtonClick() {
    UiOfferResourcesButtonView *view = View();
    // A tap during the hide clip of a cooldown offers nothing.
    if (view == nullptr || !_isActive.Value())
        return;
    // Both clocks stop while the popup is open: an offer tapped with 20 seconds left still has 20
    // when the popup closes untaken.
    _sliderTween.Pause();
    _disappearAfterTween.Pause();
    _chestRewardPresenter.OpenUiOffer(_lastUiOfferDataChest);
    SendCustomRwUiOffer(EUiOfferAction::click);
    const float length =
        AnimationHelperStatic::GetAnimationDuration(view->animator.Get(), view->animationButtonPressName);
    SetTrigger(view->animator.Get(), view->triggerButtonPress);
    HideRootAfter(length);
}

// A taken reward ends the period early and starts a full cooldown. Otherwise the paused period
// goes on and the button returns with an offer asked for anew, which may differ from the one
// tapped.
void UiOfferResourcesButtonViewPresenter::CloseUiOffer(bool hasApplyReward) {
    if (hasApplyReward) {
        _disappearAfterTween.Kill();
        _sliderTween.Kill();
        _disappearAfterTween = {};
        _sliderTween = {};
        Deactivate(CooldownTime(), false);
        return;
    }
    _sliderTween.Play();
    _disappearAfterTween.Play();
    // With no period running the button is not shown again.
    if (_disappearAfterTween.IsActive())
        Open(_rwUiOfferProvider.GetUiOfferDataChest());
}

// Reports the count and currency as they stand at the call. Without game data the count is 0, and
// without a reward the place starts at the underscore.
void UiOfferResourcesButtonViewPresenter::SendCustomRwUiOffer(EUiOfferAction action) {
    std::shared_ptr<GameDataVo> data = _gameDataController.CurrentGameData();
    const int32_t count = data != nullptr ? data->UiOfferActivateCount : 0;
    const std::string currency = _lastUiOfferDataChest.Reward != nullptr ? _lastUiOfferDataChest.Reward->Id() : "";
    _signalBus->Fire(SignalAnalyticsCustomSend{
        "custom_ctr", EventData{{"count", count},
                                {"place", currency + "_" + AdPlacement::AdRewardedUiOfferGetCurrency},
                                {"action_type", ToString(action)}}});
}

void UiOfferResourcesButtonViewPresenter::HideRootAfter(float seconds) {
    UiOfferResourcesButtonView *view = View();
    _hideRootTween.Kill();
    // The callback holds an object reference, not the raw pointer, and checks it again when it
    // fires.
    engine::ObjectRef<UiOfferResourcesButtonView> ref(view);
    _hideRootTween = UnscaledCall(seconds, [ref] {
        if (UiOfferResourcesButtonView *shown = ref.Get())
            SetActive(shown->root.Get(), false);
    });
}

// Ignoring the time scale lets the offer and cooldown periods run on while game time is slowed or
// stopped.
engine::Tween UiOfferResourcesButtonViewPresenter::UnscaledCall(float seconds, std::function<void()> action) {
    engine::Tween call = UiViewExtensions::Runner().DelayedCall(seconds, std::move(action));
    call.SetIgnoreTimeScale(true);
    if (UiOfferResourcesButtonView *view = View())
        engine::TieTo(call, view->GameObject());
    return call;
}

// Looked up at each use and not kept; it may be null, so callers check it.
RwUiOfferVo *UiOfferResourcesButtonViewPresenter::SavedState() {
    return RwUiOfferProvider::OfferRecord(_gameDataController);
}

int32_t UiOfferResourcesButtonViewPresenter::CooldownTime() const {
    const AdConfig *ads = _gameConfig.GetAdConfigData();
    return ads != nullptr ? ads->RwUiOfferCooldownTime() : 0;
}

// Falls back to 0 without an ad config, which LevelStart treats as no offer on this level.
int32_t UiOfferResourcesButtonViewPresenter::DisappearAfterTime() const {
    const AdConfig *ads = _gameConfig.GetAdConfigData();
    return ads != nullptr ? ads->RwUiOfferDisappearTime() : 0;
}

} // namespace game
