/*
 * Takes a step from activation to completion. Activate opens a new subscription bag, announces the
 * step and schedules SetUp, which runs the kind's ActivateStep and schedules the caption and the
 * optional automatic completion. Complete stops the scheduled calls, lets the kind clean up, hides
 * the hint and only then reports. SetScreens has to run before others subscribe to OnComplete,
 * because it creates that subject.
 */
#include "game/guidance/tutorial/TutorialStep.h"

#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/console/UiDebugConsoleViewPresenter.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/IUiPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"

namespace game {

void TutorialStep::RegisterType(engine::TypeRegistry &registry) {
    using S = TutorialStep;
    registry.Type<S>("TutorialStep")
        .Field("stepName", &S::stepName)
        .Field("_showCaptionDelay", &S::_showCaptionDelay)
        .Field("hasRequiredSteps", &S::hasRequiredSteps)
        .Field("_requiredSteps", &S::_requiredSteps)
        .Field("delayActivateSeconds", &S::delayActivateSeconds)
        .Field("showCaption", &S::showCaption)
        .Field("autocomplete", &S::autocomplete)
        .Field("autocompleteTime", &S::autocompleteTime)
        .Field("caption", &S::caption);
}

TutorialStep::TutorialStep() : _disposable(std::make_unique<engine::CompositeDisposable>()) {
    // Until the first activation whatever a kind adds is let go at once.
    _disposable->Dispose();
}

TutorialStep::~TutorialStep() {
    *_alive = false;
    KillTweens();
}

void TutorialStep::ConstructBase(UiHintsViewPresenter &uiHintsViewPresenter,
                                 UiCharUpgradeViewPresenter *uiCharUpgradeViewPresenter,
                                 IUiBattleActivateMapViewPresenter &uiBattleActivateMapViewPresenter,
                                 ILocalizationProvider &localizationProvider,
                                 UiDebugConsoleViewPresenter *uiDebugConsoleViewPresenter) {
    SetScreens(uiHintsViewPresenter, uiCharUpgradeViewPresenter, uiBattleActivateMapViewPresenter, localizationProvider,
               uiDebugConsoleViewPresenter);
}

void TutorialStep::SetScreens(UiHintsViewPresenter &hints, IUiPresenter *charUpgrade,
                              IUiBattleActivateMapViewPresenter &map, ILocalizationProvider &localization,
                              IUiPresenter *console) {
    _uiHintsViewPresenter = &hints;
    _uiCharUpgradeViewPresenter = charUpgrade;
    _uiBattleActivateMapViewPresenter = &map;
    _localizationProvider = &localization;
    _uiDebugConsoleViewPresenter = console;
    // Every call makes a new subject, so subscribers to the previous one hear nothing more.
    _onComplete = std::make_unique<engine::Subject<TutorialStep *>>();
}

// Rebuilds one shared buffer on each call and leaves out references whose step no longer exists,
// so a destroyed requirement holds nothing back. The result is valid only until the next call on
// the same step.
const std::vector<TutorialStep *> &TutorialStep::RequiredSteps() const {
    _requiredView.clear();
    for (const engine::ObjectRef<TutorialStep> &step : _requiredSteps)
        if (TutorialStep *live = step.Get())
            _requiredView.push_back(live);
    return _requiredView;
}

const std::string &TutorialStep::Name() const {
    return GameObject().Name();
}

void TutorialStep::Activate() {
    if (_isComplete)
        return;
    _disposable->Dispose();
    // A disposed bag lets go of whatever is added to it, so without a new one the subscriptions
    // made in SetUp would be lost.
    _disposable = std::make_unique<engine::CompositeDisposable>();
    _isComplete = false;
    _isActive = true;
    // Announced before the delay, so the controller records the step as active even while its
    // set-up is still pending.
    _onActivate.OnNext(this);
    _delayedCallTween = Delayed(delayActivateSeconds, &TutorialStep::SetUp);
}

void TutorialStep::SetUp() {
    ActivateStep();
    // A kind whose goal was already met completed in its set-up: no caption
    // may show up after that, with nothing left to hide it.
    if (!_isActive)
        return;
    // Caption and automatic completion are timed from the set-up, not from Activate: with
    // delayActivateSeconds 2, _showCaptionDelay 0.7 and autocompleteTime 5, they come 2.7 and 7
    // seconds after activation.
    _showCaptionTween = Delayed(_showCaptionDelay, &TutorialStep::ShowHint);
    // Closing one of these screens shows the hint at once, without waiting for the caption delay.
    auto show = [this] { ShowHint(); };
    if (_uiDebugConsoleViewPresenter != nullptr)
        _disposable->Add(_uiDebugConsoleViewPresenter->OnHide().Subscribe(show));
    if (_uiCharUpgradeViewPresenter != nullptr)
        _disposable->Add(_uiCharUpgradeViewPresenter->OnHide().Subscribe(show));
    if (_uiBattleActivateMapViewPresenter != nullptr) {
        _disposable->Add(_uiBattleActivateMapViewPresenter->OnShow().Subscribe([this] { HideHint(); }));
        _disposable->Add(_uiBattleActivateMapViewPresenter->OnHide().Subscribe(show));
    }
    if (autocomplete)
        _autocompleteTween = Delayed(autocompleteTime, &TutorialStep::AutoComplete);
}

void TutorialStep::AutoComplete() {
    // Guards against a call that arrives when the step is no longer active, which would report
    // completion twice.
    if (_isActive)
        Complete();
}

void TutorialStep::ShowHint() {
    if (!showCaption || _uiHintsViewPresenter == nullptr || _localizationProvider == nullptr)
        return;
    _uiViewsCaption = _uiHintsViewPresenter->ShowSimpleHint(_localizationProvider->Get(caption, {}));
}

void TutorialStep::HideHint() {
    // A step that has shown no hint stops here, so its completion does not hide a caption put up
    // by another step.
    if (_uiViewsCaption == nullptr || _uiHintsViewPresenter == nullptr)
        return;
    _uiHintsViewPresenter->HideSimpleHint();
    _uiHintsViewPresenter->ShowRewardFx();
}

// The order matters. Scheduled calls are stopped first so that no caption appears after HideHint,
// and the flags are set before subscribers are told, because the controller reads IsComplete at
// that moment to decide which steps are ready.
void TutorialStep::Complete() {
    KillTweens();
    CompleteStep();
    HideHint();
    _isComplete = true;
    _isActive = false;
    // The disposed bag stays: a kind that completes in its set-up and goes on
    // subscribing has its subscriptions let go at once.
    _disposable->Dispose();
    // The subject is missing if SetScreens has not run; the step then completes without reporting.
    if (_onComplete != nullptr)
        _onComplete->OnNext(this);
}

void TutorialStep::OnDestroy() {
    KillTweens();
    _disposable->Dispose();
}

void TutorialStep::KillTweens() {
    _autocompleteTween.Kill();
    _delayedCallTween.Kill();
    _showCaptionTween.Kill();
}

// Schedules a member function in unscaled time, so slowing or pausing the game's time scale does
// not hold the tutorial back. The link test keeps a weak reference to the alive flag instead of
// touching the step, so it can be evaluated after the step is destroyed.
engine::Tween TutorialStep::Delayed(float seconds, void (TutorialStep::*action)()) {
    engine::TweenRunner &runner = _tweens != nullptr ? *_tweens : engine::TweenRunner::Main();
    std::weak_ptr<bool> alive = _alive;
    engine::Tween tween = runner.DelayedCall(seconds, [this, action] { (this->*action)(); });
    tween.SetIgnoreTimeScale().SetLink([alive] {
        const std::shared_ptr<bool> flag = alive.lock();
        return flag != nullptr && *flag;
    });
    return tween;
}

} // namespace game
