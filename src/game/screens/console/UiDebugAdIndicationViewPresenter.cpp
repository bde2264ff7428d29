/*
 * Drives the debug overlay from two sources. Ad events, interstitial and rewarded alike, reach
 * ShowInterstitialIndicator, which shows the place and arms a delayed call to hide it again. A
 * scheduler callback runs UpdateActivityIndicator, which polls the input provider and swaps the
 * idle and active parts. Initialize connects both sources and keeps their handles in Disposables.
 */
#include "game/screens/console/UiDebugAdIndicationViewPresenter.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/monetisation/IAdController.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Does nothing when the reference resolves to no object, which spares the callers a check for each
// part.
template <class T> void SetActive(const engine::ObjectRef<T> &ref, bool value) {
    if (T *item = ref.Get())
        item->GameObject().SetActive(value);
}

} // namespace

UiDebugAdIndicationViewPresenter::UiDebugAdIndicationViewPresenter(IAdController &adController,
                                                                   IInputProvider &inputProvider,
                                                                   engine::Scheduler &scheduler)
    : _adController(adController), _inputProvider(inputProvider), _scheduler(scheduler) {}

void UiDebugAdIndicationViewPresenter::Initialize() {
    UiPresenter::Initialize();
    // The inactivity image and text are not set here; the first UpdateActivityIndicator settles
    // them.
    if (UiDebugAdIndicationView *view = View()) {
        SetActive(view->imageAdIndicator, false);
        SetActive(view->textAdEventName, false);
        SetActive(view->imageActivityIndicator, false);
    }
    auto show = [this](const std::string &place) { ShowInterstitialIndicator(place); };
    _adController.OnShowInterstitial().Subscribe(show).AddTo(Disposables);
    _adController.OnShowReward().Subscribe(show).AddTo(Disposables);
    // The callback captures this, so its handle is kept with the subscriptions and must not
    // outlive the presenter.
    Disposables.Add(
        std::make_shared<engine::CallHandle>(_scheduler.EveryUpdate([this] { UpdateActivityIndicator(); })));
}

// The hide tween is a member outside Disposables, so it needs its own kill here.
void UiDebugAdIndicationViewPresenter::Dispose() {
    UiPresenter::Dispose();
    _indicatorTween.Kill();
}

void UiDebugAdIndicationViewPresenter::ShowInterstitialIndicator(const std::string &place) {
    // Restarts the wait for a new ad: with ads at 0 s and 1.5 s, the label goes at 3.5 s, not at 2
    // s. Without this the first call would hide the second name early.
    _indicatorTween.Kill();
    UiDebugAdIndicationView *view = View();
    if (view == nullptr)
        return;
    SetActive(view->imageAdIndicator, true);
    SetActive(view->textAdEventName, true);
    if (engine::Text *text = view->textAdEventName.Get())
        text->text = place;
    // The delayed call holds references, not this or a raw pointer, so it finds nothing to do if
    // the view is gone when it fires.
    engine::ObjectRef<UiDebugAdIndicationView> ref(*view);
    engine::ObjectRef<engine::Image> image = view->imageAdIndicator;
    _indicatorTween = UiViewExtensions::Runner().DelayedCall(DelayHide, [ref] {
        if (UiDebugAdIndicationView *shown = ref.Get()) {
            SetActive(shown->imageAdIndicator, false);
            SetActive(shown->textAdEventName, false);
        }
    });
    // Ignoring the time scale lets the label go even while the game is paused at scale 0. The link
    // ties the wait to the indicator image.
    _indicatorTween.SetIgnoreTimeScale().SetLink([image] { return image.Get() != nullptr; });
}

void UiDebugAdIndicationViewPresenter::UpdateActivityIndicator() {
    UiDebugAdIndicationView *view = View();
    if (view == nullptr)
        return;
    // Whether the inactivity tween exists is the whole test: with one, the countdown image and
    // text show; with none, the activity image does.
    const bool isCountingDown = _inputProvider.EventInactivityTween().has_value();
    SetActive(view->imageActivityIndicator, !isCountingDown);
    SetActive(view->imageInActivityIndicator, isCountingDown);
    SetActive(view->textInputInactivity, isCountingDown);
    // The cast drops the fraction, so a progress of 2.9 reads as 2.
    if (isCountingDown)
        if (engine::Text *text = view->textInputInactivity.Get())
            text->text = std::to_string(static_cast<int>(_inputProvider.ProgressInactivity()));
}

} // namespace game
