/*
 * Runs the promo button as a cycle of two tweens used as timers: StartDelay waits, StartDuration
 * drains the bar, and the completion of each starts the other. BallistaActivateOnMap begins the
 * cycle; until then ShowOtherView and HideOtherView do nothing. _viewsOpened decides whether a
 * view opening or closing slides the button while the duration runs, and an attack pauses
 * whichever timer is active. The completion callbacks capture the presenter, so Dispose kills both
 * tweens.
 */
#include "game/screens/battle/UiBallistaButtonFancyViewPresenter.h"

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/offers/UiSchemeBallistaFancySkipped.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace game {

UiBallistaButtonFancyViewPresenter::UiBallistaButtonFancyViewPresenter(GameConfig &gameConfig,
                                                                       IAdController &adController,
                                                                       IBallistaAddedReactiveSystem &ballista,
                                                                       ICharactersController &characters,
                                                                       ICurrencyController &currencyController,
                                                                       const UiSchemeBallistaFancySkipped &skipped)
    : _gameConfig(gameConfig), _adController(adController), _ballista(ballista), _characters(characters),
      _currencyController(currencyController), _skipped(skipped) {}

void UiBallistaButtonFancyViewPresenter::Initialize() {
    UiPresenter::Initialize();
    if (UiBallistaButtonFancyView *view = View())
        view->GameObject().SetActive(false);
}

void UiBallistaButtonFancyViewPresenter::Dispose() {
    _delayTween.Kill();
    _durationTween.Kill();
    UiPresenter::Dispose();
}

bool UiBallistaButtonFancyViewPresenter::IsBallistaPromoButtonEnable() const {
    return _gameConfig.IsBallistaPromoButtonEnabled();
}

void UiBallistaButtonFancyViewPresenter::BallistaActivateOnMap(GameEntity *) {
    _isBallistaActivateOnMap = true;
    StartDelay();
}

// The tween drives nothing: its setter is empty, and it serves as a timer that an attack can pause
// and resume. Calling this again while it runs starts the full wait anew.
void UiBallistaButtonFancyViewPresenter::StartDelay() {
    _delayTween.Kill();
    _delayTween =
        engine::TweenRunner::Main().FromTo<float>(0.0f, 1.0f, _gameConfig.BallistaPromoButtonDelay(), [](float) {});
    _delayTween.OnComplete([this] {
        // The finished handle is cleared before the next phase, so the IsActive checks in the
        // attack methods do not act on it.
        _delayTween = {};
        StartDuration();
    });
}

void UiBallistaButtonFancyViewPresenter::StartDuration() {
    // The phase starts even when an open view keeps the button out; HideOtherView can then still
    // bring it in for the time that is left.
    if (_viewsOpened.empty())
        SlideIn();
    // The offer is reported just when no tickets are held: at 0 the event goes out, at 1 it does
    // not.
    if (_currencyController.GetTicketCurrencyAmount() <= 0)
        _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
    // A reference resolved again on each step, so the bar update is skipped once the view is gone.
    // At progress 0.25 the slider stands at 0.75, and the linear ease keeps the drain even.
    engine::ObjectRef<UiBallistaButtonFancyView> ref = _view;
    _durationTween.Kill();
    _durationTween = engine::TweenRunner::Main().FromTo<float>(
        0.0f, 1.0f, _gameConfig.BallistaPromoButtonDuration(), [ref](float progress) {
            if (UiBallistaButtonFancyView *view = ref.Get(); view != nullptr && view->sliderLeftTime)
                view->sliderLeftTime->SetValue(1.0f - progress);
        });
    _durationTween.SetEase(engine::Ease::Linear).OnComplete([this] {
        _durationTween = {};
        // The next delay starts before the slide out, so the collapse animation runs inside the
        // waiting time and does not add to it.
        StartDelay();
        if (IsShow())
            SlideOut();
    });
}

// A paused tween can still be active, hence both tests. During an attack this is false, so views
// that open or close then change the list but do not slide the button.
bool UiBallistaButtonFancyViewPresenter::IsDurationPlaying() const {
    return _durationTween.IsActive() && !_durationTween.IsPaused();
}

bool UiBallistaButtonFancyViewPresenter::IsSkipped(const UiView *view) const {
    return _skipped.Contains(view);
}

void UiBallistaButtonFancyViewPresenter::ShowOtherView(UiView *view) {
    if (!_isBallistaActivateOnMap)
        return;
    // A view is listed once however often it is reported, so a single HideOtherView releases it.
    if (view != nullptr && !IsSkipped(view) &&
        std::find(_viewsOpened.begin(), _viewsOpened.end(), view) == _viewsOpened.end())
        _viewsOpened.push_back(view);
    if (IsDurationPlaying() && !_viewsOpened.empty() && IsShow())
        SlideOut();
}

void UiBallistaButtonFancyViewPresenter::HideOtherView(UiView *view) {
    if (!_isBallistaActivateOnMap)
        return;
    // Removing a view that is not listed changes nothing. With two views listed, closing the first
    // leaves the button out and closing the second brings it in.
    if (view != nullptr && !IsSkipped(view))
        _viewsOpened.erase(std::remove(_viewsOpened.begin(), _viewsOpened.end(), view), _viewsOpened.end());
    if (IsDurationPlaying() && _viewsOpened.empty() && !IsShow())
        SlideIn();
}

// Pausing, unlike killing, keeps the elapsed part: with the bar at 0.4 when the attack begins,
// BallistaAttackComplete lets it drain on from 0.4.
void UiBallistaButtonFancyViewPresenter::BallistaAttackStart(GameEntity *) {
    SetLeaderAttackable(false);
    if (_durationTween.IsActive()) {
        _durationTween.Pause();
        SlideOut();
    }
    if (_delayTween.IsActive())
        _delayTween.Pause();
}

void UiBallistaButtonFancyViewPresenter::BallistaAttackComplete(GameEntity *) {
    SetLeaderAttackable(true);
    if (_durationTween.IsActive()) {
        _durationTween.Play();
        SlideIn();
    }
    if (_delayTween.IsActive())
        _delayTween.Play();
}

// The ballista is activated from the ad's callback and not here, so an ad that is unavailable or
// reports no success leaves it alone.
void UiBallistaButtonFancyViewPresenter::ButtonFree() {
    if (!_adController.IsRewardedAvailable(AdPlacement))
        return;
    _adController.ShowRewarded(
        AdPlacement,
        [this](bool success) {
            if (success)
                _ballista.ActivateAnyBallista();
        },
        false);
}

void UiBallistaButtonFancyViewPresenter::SetLeaderAttackable(bool value) {
    if (CharacterView *leader = _characters.PlayerMain())
        leader->SetCanBeAttacked(value);
}

void UiBallistaButtonFancyViewPresenter::SlideIn() {
    if (UiBallistaButtonFancyView *view = View()) {
        // Initialize leaves the view inactive, so the first slide in goes through Show before the
        // animation.
        if (!view->GameObject().ActiveSelf())
            Show();
        view->ShowExpandAnimation({});
    }
}

void UiBallistaButtonFancyViewPresenter::SlideOut() {
    if (UiBallistaButtonFancyView *view = View())
        view->ShowCollapseAnimation({});
}

} // namespace game
