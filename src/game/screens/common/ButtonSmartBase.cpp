/*
 * Makes a press wait while the button's action is impossible. ButtonClick starts a countdown
 * through StartTimer, and UpdateInterval then asks CanActivate on each tick; once it agrees, the
 * button is clicked again and ResetState restores the idle look. Subclasses change the outcome
 * through CanActivate and CheckAdditionalCondition. Construct must run before a press can wait.
 */
#include "game/screens/common/ButtonSmartBase.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/services/INetworkReachability.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

constexpr double kCheckPeriod = 1.0;

void SetActive(const engine::ObjectRef<engine::SceneObject> &object, bool active) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(active);
}

} // namespace

void ButtonSmartBase::RegisterType(engine::TypeRegistry &registry) {
    using B = ButtonSmartBase;
    registry.Type<B>("ButtonSmartBase")
        .Base<UiView>()
        .Field("Button", &B::Button)
        .Field("rootLoaderAd", &B::rootLoaderAd)
        .Field("rootIconAd", &B::rootIconAd)
        .Field("textCountdown", &B::textCountdown)
        .Field("animator", &B::animator)
        .Field("triggerAnimationPress", &B::triggerAnimationPress)
        .Field("objectsHideIfInactive", &B::objectsHideIfInactive);
}

void ButtonSmartBase::Construct(GameConfig &gameConfig, engine::Scheduler &scheduler, INetworkReachability &network) {
    _gameConfig = &gameConfig;
    _scheduler = &scheduler;
    _network = &network;
}

bool ButtonSmartBase::HasInternet() const {
    return _network != nullptr && _network->IsReachable();
}

// The click subscription lasts until OnDestroy, unlike the countdown, which ends at each disable.
void ButtonSmartBase::OnCreate() {
    engine::Button *button = Button.Get();
    if (button == nullptr) {
        engine::Log::Error("ButtonSmartBase", Name() + ": the template sets no Button; presses are not watched");
        return;
    }
    _clicks = button->OnClick().Subscribe([this] { ButtonClick(); });
}

void ButtonSmartBase::OnEnable() {
    ResetState();
}

void ButtonSmartBase::OnDisable() {
    // The waiting look stays until the next activation resets it.
    StopCountdown();
}

void ButtonSmartBase::OnDestroy() {
    StopCountdown();
    _clicks.Dispose();
}

// Also called from within a tick, where it cancels the countdown that is running it.
void ButtonSmartBase::ResetState() {
    SetActive(rootIconAd, true);
    SetActive(rootLoaderAd, false);
    if (engine::Text *text = textCountdown.Get())
        text->GameObject().SetActive(true);
    StopCountdown();
    for (const auto &object : objectsHideIfInactive)
        SetActive(object, true);
}

void ButtonSmartBase::ButtonClick() {
    engine::Animator *press = animator.Get();
    if (AnimationHelperStatic::HasParameter(press, triggerAnimationPress))
        press->SetTrigger(triggerAnimationPress);
    // The order matters: a running wait is not restarted by more presses, and the additional
    // condition, which may log an error, is asked only when the action is impossible.
    if (!HasActiveUpdateCountdown() && !CanActivate() && CheckAdditionalCondition())
        StartTimer();
}

void ButtonSmartBase::StartTimer() {
    if (_gameConfig == nullptr || _scheduler == nullptr) {
        engine::Log::Error("ButtonSmartBase", Name() + ": not injected; the press cannot wait");
        return;
    }
    const int32_t seconds = _gameConfig->ButtonSmartShowSeconds();
    SetActive(rootIconAd, false);
    SetActive(rootLoaderAd, true);
    if (engine::Text *text = textCountdown.Get()) {
        text->GameObject().SetActive(true);
        text->SetText(std::to_string(seconds));
    }
    for (const auto &object : objectsHideIfInactive)
        SetActive(object, false);
    // Set before the interval starts, because each tick lowers it first: from 5, the first tick
    // shows 4.
    leftTimeSeconds = seconds;
    _countdown = _scheduler->Interval(kCheckPeriod, engine::TimeKind::Scaled, [this] { UpdateInterval(); });
}

void ButtonSmartBase::UpdateInterval() {
    --leftTimeSeconds;
    if (engine::Text *text = textCountdown.Get()) {
        text->SetText(std::to_string(leftTimeSeconds));
        // Zero only hides the number. The checks go on each second until the action is possible or
        // the wait is reset.
        if (leftTimeSeconds <= 0 && text->GameObject().ActiveSelf())
            text->GameObject().SetActive(false);
    }
    if (!CanActivate())
        return;
    // Every subscriber of the button runs, the screen's handler included.
    if (engine::Button *button = Button.Get())
        button->Click();
    // Comes after the click, so the countdown is still held while the handlers run, and the look
    // returns to idle even without a Button.
    ResetState();
}

void ButtonSmartBase::StopCountdown() {
    _countdown.Cancel();
    _countdown = {};
}

} // namespace game
