/*
 * Drives the mission card through its cycle: ShowMissionInfo displays a running mission,
 * HideMissionInfo plays its end, ShowReward displays the reward, and GetReward pays it out and
 * then publishes it through _onButtonGetReward. Each step sets an animator trigger, and the steps
 * that must wait for a clip go through AfterGameTime with that clip's length. ResetView starts
 * each of the two displays from a blank card. Callbacks held by missions or by the collect effect
 * can outlast this presenter, so they check the shared _alive flag before touching it.
 */
#include "game/screens/hud/UiMissionsViewPresenter.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/guidance/missions/Mission.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/hud/UiFxViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesView.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game {
namespace {

constexpr const char *kClipDone = "UiMissionsDone";
constexpr const char *kClipRewardNew = "UiMissionsRewardNew";
constexpr const char *kClipRewardGet = "UiMissionsRewardGet";

// Accepts null, so callers can pass a button reference without checking it first.
void SetInteractable(engine::Button *button, bool value) {
    if (button != nullptr)
        button->interactable = value;
}

// Rewrites the running card from the mission.
void ShowProgress(UiMissionActiveView &card, const Mission &mission) {
    if (engine::Text *text = card.textProgress.Get())
        text->SetText(mission.GetProgressText());
    if (engine::Slider *slider = card.slider.Get())
        slider->SetValue(mission.GetProgressValue());
}

void ShowCaption(UiMissionActiveView &card, const Mission &mission) {
    if (engine::Text *text = card.textCaption.Get())
        text->SetText(mission.GetCaption());
}

} // namespace

UiMissionsViewPresenter::UiMissionsViewPresenter(engine::SignalBus &, GameConfig &gameConfig,
                                                 UiFxViewPresenter *uiFxViewPresenter,
                                                 UiPlayerResourcesViewPresenter *uiPlayerResourcesViewPresenter,
                                                 ICurrencyController &currencyController,
                                                 ITargetCameraController &targetCameraController)
    : _gameConfig(gameConfig), _uiFxViewPresenter(uiFxViewPresenter),
      _uiPlayerResourcesViewPresenter(uiPlayerResourcesViewPresenter), _currencyController(currencyController),
      _targetCameraController(targetCameraController) {}

UiMissionsViewPresenter::~UiMissionsViewPresenter() {
    *_alive = false;
}

void UiMissionsViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiMissionsView *view = View();
    if (view == nullptr)
        return;
    // The card stays hidden until a mission or a reward is shown.
    view->GameObject().SetActive(false);
    ResetView();
    // Drawn beneath the other screens of the canvas.
    view->GetTransform().SetAsFirstSibling();
    if (UiMissionDoneView *done = view->uiMissionDoneView.Get()) {
        if (engine::Button *button = done->buttonGetReward.Get())
            Disposables.Add(button->OnClick().Subscribe([this](engine::Unit) { GetReward(); }));
    }
    if (UiMissionActiveView *active = view->uiMissionActiveView.Get()) {
        if (engine::Button *button = active->buttonFlyToTarget.Get())
            Disposables.Add(button->OnClick().Subscribe([this](engine::Unit) { ButtonFlyToTarget(); }));
    }
}

void UiMissionsViewPresenter::Dispose() {
    *_alive = false;
    // These tweens hold callbacks that use this presenter, so none of them may fire after
    // disposal.
    for (engine::Tween *tween : {&_hintTween, &_hideTween, &_autoCollectTween, &_getTween})
        tween->Kill();
    UiPresenter::Dispose();
}

void UiMissionsViewPresenter::ResetView() {
    UiMissionsView *view = View();
    if (view == nullptr)
        return;
    SetActive(view->uiMissionActiveView.Get(), false);
    SetActive(view->uiMissionDoneView.Get(), false);
    SetActive(view->fxDoneRoot.Get(), false);
    SetActive(view->fxRewardRoot.Get(), false);
    SetActive(view->hintRoot.Get(), false);
    // The button may have been left disabled by a camera flight that has not ended yet, so a new
    // card enables it again.
    if (UiMissionActiveView *active = view->uiMissionActiveView.Get())
        SetInteractable(active->buttonFlyToTarget.Get(), true);
}

// Fills the card from the mission and keeps it current through subscriptions stored with the
// mission itself, so they last as long as the mission keeps them, not as long as this presenter. A
// null mission changes nothing.
void UiMissionsViewPresenter::ShowMissionInfo(Mission *mission) {
    UiMissionsView *view = View();
    if (mission == nullptr || view == nullptr)
        return;
    ResetView();
    Show();
    UiMissionActiveView *card = view->uiMissionActiveView.Get();
    SetActive(card, true);
    // The first mission this presenter shows uses the arrive trigger, and later ones use the new
    // trigger.
    SetTrigger(_hasShownMission ? view->triggerIsActiveMissionNew : view->triggerIsActiveMissionArrive);
    _hasShownMission = true;
    _lastMission = mission;
    std::weak_ptr<bool> alive = _alive;
    mission->Subscriptions().Add(engine::Subscription::FromAction([this, alive, mission] {
        // Only the mission still on display clears the pointer. If mission B has replaced A, the
        // end of A leaves _lastMission at B. The flag is tested first, because the members may no
        // longer exist.
        if (!alive.expired() && *alive.lock() && _lastMission == mission)
            _lastMission = nullptr;
    }));
    if (card == nullptr)
        return;
    if (engine::Image *icon = card->icon.Get()) {
        const MissionData *row = mission->MissionData();
        // A mission without a data row clears the icon, so the previous mission's picture does not
        // remain.
        icon->sprite = row != nullptr ? _gameConfig.GetIcon(row->IconID) : nullptr;
    }
    ShowCaption(*card, *mission);
    ShowProgress(*card, *mission);
    engine::ObjectRef<UiMissionActiveView> ref(card);
    // The handler holds a checked reference to the card and not this presenter, so it does nothing
    // once the card is gone.
    mission->Subscriptions().Add(mission->OnUpdateProgress().Subscribe([ref](Mission *updated) {
        if (UiMissionActiveView *shown = ref.Get(); shown != nullptr && updated != nullptr)
            ShowProgress(*shown, *updated);
    }));
    mission->Subscriptions().Add(mission->OnUpdateCaption().Subscribe([ref, mission](engine::Unit) {
        if (UiMissionActiveView *shown = ref.Get())
            ShowCaption(*shown, *mission);
    }));
}

// Plays the done clip, then switches the running card off and calls `complete`. When the clip has
// no length, all of this happens before the method returns.
void UiMissionsViewPresenter::HideMissionInfo(std::function<void()> complete) {
    UiMissionsView *view = View();
    const float length = ClipLength(kClipDone);
    if (view != nullptr)
        SetTrigger(view->triggerIsActiveMissionDone);
    // A second call replaces the pending wait, so the card is not switched off by the earlier
    // timer.
    _hideTween.Kill();
    _hideTween = AfterGameTime(length, [this, complete = std::move(complete)] {
        if (UiMissionsView *shown = View())
            SetActive(shown->uiMissionActiveView.Get(), false);
        if (complete)
            complete();
    });
}

void UiMissionsViewPresenter::ShowFxDone() {
    if (UiMissionsView *view = View())
        SetActive(view->fxDoneRoot.Get(), true);
}

void UiMissionsViewPresenter::ShowReward(const CurrencyAmountPtr &reward, bool autoCollect) {
    UiMissionsView *view = View();
    if (view == nullptr)
        return;
    ResetView();
    Show();
    UiMissionDoneView *card = view->uiMissionDoneView.Get();
    SetActive(card, true);
    SetTrigger(view->triggerIsDoneMissionRewardNew);
    if (card != nullptr) {
        card->Reward = reward;
        // With automatic collection the button stays disabled, so the player cannot collect the
        // same reward as well.
        SetInteractable(card->buttonGetReward.Get(), !autoCollect);
        if (UiCurrencyView *currency = card->uiCurrencyView.Get()) {
            if (engine::Image *icon = currency->icon.Get())
                icon->sprite =
                    reward != nullptr && reward->Currency() != nullptr ? reward->Currency()->Icon() : nullptr;
            // A null reward is shown as 0 with no icon instead of keeping the previous values.
            if (engine::Text *amount = currency->textAmount.Get())
                amount->SetText(ExtensionsUi::FormatNumber(reward != nullptr ? reward->Amount() : 0));
        }
    }
    // The hint cycle starts before the automatic collection, because a clip without length makes
    // GetReward run inside this call, and GetReward has to find the cycle in order to stop it.
    ShowHintRepeat();
    // A wait left from an earlier reward would otherwise collect this one too early.
    _autoCollectTween.Kill();
    if (autoCollect)
        _autoCollectTween = AfterGameTime(ClipLength(kClipRewardNew), [this] { GetReward(); });
}

// Repeats until _hintTween is killed: with the defaults the hint appears after 60 s, disappears at
// 65 s and appears again at 125 s.
void UiMissionsViewPresenter::ShowHintRepeat() {
    _hintTween.Kill();
    UiMissionsView *view = View();
    if (view == nullptr)
        return;
    const float delay = view->hintShowDelaySeconds;
    const float duration = view->hintShowDurationSeconds;
    _hintTween = UiViewExtensions::Runner().DelayedCall(delay, [this, duration] {
        SetHintActive(true);
        // The same handle now holds the second half of the cycle, so a single Kill stops it in
        // either phase.
        _hintTween = UiViewExtensions::Runner().DelayedCall(duration, [this] {
            SetHintActive(false);
            ShowHintRepeat();
        });
        _hintTween.SetIgnoreTimeScale(true);
    });
    // Hint times run on unscaled time, unlike the clip waits in AfterGameTime.
    _hintTween.SetIgnoreTimeScale(true);
}

void UiMissionsViewPresenter::SetHintActive(bool value) {
    if (UiMissionsView *view = View())
        SetActive(view->hintRoot.Get(), value);
}

// Reached from the button and from automatic collection. The payout and the closing clip run side
// by side: the currency is added when the collect effect reports back, while the card closes when
// the clip's time is over.
void UiMissionsViewPresenter::GetReward() {
    UiMissionsView *view = View();
    UiMissionDoneView *card = view != nullptr ? view->uiMissionDoneView.Get() : nullptr;
    if (card == nullptr)
        return;
    SetInteractable(card->buttonGetReward.Get(), false);
    // The reward is copied here because the callbacks below run later, when the card may already
    // hold another one.
    CurrencyAmountPtr reward = card->Reward;
    _hintTween.Kill();
    SetHintActive(false);
    SetActive(view->fxRewardRoot.Get(), true);

    UiCurrencyView *currency = card->uiCurrencyView.Get();
    engine::Image *source = currency != nullptr ? currency->icon.Get() : nullptr;
    UiPlayerResourcesView *bar =
        _uiPlayerResourcesViewPresenter != nullptr ? _uiPlayerResourcesViewPresenter->View() : nullptr;
    engine::Transform *target = bar != nullptr ? bar->CollectPoint.Get() : nullptr;
    // If an earlier collection is still in flight, or the effect lacks its reward, presenter,
    // start or end point, the reward is credited at once, so a missing visual does not cost the
    // player the currency.
    if (_isCollecting || reward == nullptr || _uiFxViewPresenter == nullptr || source == nullptr || target == nullptr) {
        Credit(reward);
    } else {
        _isCollecting = true;
        std::weak_ptr<bool> alive = _alive;
        const engine::Sprite *icon = reward->Currency() != nullptr ? reward->Currency()->Icon() : nullptr;
        _uiFxViewPresenter->ShowCollectAdvanceAnimation(reward->Amount(), icon, source->GetTransform(), *target,
                                                        [this, alive, reward] {
                                                            // The effect may finish after this presenter is
                                                            // disposed or destroyed. The flag is captured
                                                            // separately, so it can be tested without touching
                                                            // the presenter, and in that case nothing is
                                                            // credited here.
                                                            if (alive.expired() || !*alive.lock())
                                                                return;
                                                            _isCollecting = false;
                                                            Credit(reward);
                                                        });
    }

    SetTrigger(view->triggerIsDoneMissionRewardGet);
    _getTween.Kill();
    _getTween = AfterGameTime(ClipLength(kClipRewardGet), [this, reward] {
        if (UiMissionsView *shown = View())
            SetActive(shown->uiMissionDoneView.Get(), false);
        // Listeners are told after the card is switched off, so one that shows the next mission is
        // not undone. They are told even when the reward is null.
        _onButtonGetReward.OnNext(reward);
    });
}

void UiMissionsViewPresenter::Credit(const CurrencyAmountPtr &reward) {
    if (reward != nullptr)
        _currencyController.AddCurrency(reward, true);
}

void UiMissionsViewPresenter::ButtonFlyToTarget() {
    // Without a current mission there is no target, and a flight is not started while the camera
    // controller reports its block.
    if (_lastMission == nullptr || _targetCameraController.IsBlockFollowToLeader())
        return;
    UiMissionsView *view = View();
    UiMissionActiveView *card = view != nullptr ? view->uiMissionActiveView.Get() : nullptr;
    engine::Button *button = card != nullptr ? card->buttonFlyToTarget.Get() : nullptr;
    // Disabled for the length of the flight, so further presses do not start another one.
    SetInteractable(button, false);
    engine::ObjectRef<engine::Button> ref(button);
    // The callback holds only a checked button reference, so it does not depend on this presenter
    // or the card still existing.
    _lastMission->FlyToTarget([ref] {
        if (engine::Button *again = ref.Get())
            again->interactable = true;
    });
}

void UiMissionsViewPresenter::SetTrigger(const std::string &trigger) {
    UiMissionsView *view = View();
    engine::Animator *animator = view != nullptr ? view->animator.Get() : nullptr;
    // An empty trigger name means that the step has no animation.
    if (animator != nullptr && !trigger.empty())
        animator->SetTrigger(trigger);
}

float UiMissionsViewPresenter::ClipLength(const std::string &clip) const {
    UiMissionsView *view = View();
    return AnimationHelperStatic::GetAnimationDuration(view != nullptr ? view->animator.Get() : nullptr, clip);
}

// Runs the action after the given seconds and returns the tween so that the caller can kill it.
// Unlike the hint timers, it is not told to ignore the time scale.
engine::Tween UiMissionsViewPresenter::AfterGameTime(float seconds, std::function<void()> action) {
    // With no time to wait, the action runs before the return and the caller receives an empty
    // tween. Callers must therefore finish whatever the action depends on before calling.
    if (seconds <= 0.0f) {
        action();
        return {};
    }
    engine::Tween delay = UiViewExtensions::Runner().DelayedCall(seconds, std::move(action));
    if (UiMissionsView *view = View())
        engine::TieTo(delay, view->GameObject());
    return delay;
}

} // namespace game
