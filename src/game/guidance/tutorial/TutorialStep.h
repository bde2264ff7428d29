#pragma once
// One step of a level's tutorial graph, a scene component under the
// level's tutorial controller. The base runs what every step shares: the
// set-up after an activation delay, the caption hint a little later (hidden
// while the islands map covers it), an optional automatic completion and the
// completion sequence. A kind adds its set-up in ActivateStep and its
// clean-up in CompleteStep.
//
// The members the controller's header reads are inline, so code that only
// looks the controller up in a scene needs no link to this module.

#include "game/battle/MapGuidLookup.h"
#include "game/guidance/tutorial/ITutorialStep.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
class TweenRunner;
} // namespace engine

namespace game {

class ICurrencyController;
class ILocalizationProvider;
class IUiBattleActivateMapViewPresenter;
class IUiPresenter;
class UiCharUpgradeViewPresenter;
class UiDebugConsoleViewPresenter;
class UiHintSimpleNotificationView;
class UiHintsViewPresenter;

class TutorialStep : public engine::Component, public ITutorialStep {
public:
    // The step's fields; kinds add theirs with .Base<TutorialStep>().
    static void RegisterType(engine::TypeRegistry &registry);

    TutorialStep();
    ~TutorialStep() override;

    // The base's injection; the console is registered only in debug builds.
    void ConstructBase(UiHintsViewPresenter &uiHintsViewPresenter,
                       UiCharUpgradeViewPresenter *uiCharUpgradeViewPresenter,
                       IUiBattleActivateMapViewPresenter &uiBattleActivateMapViewPresenter,
                       ILocalizationProvider &localizationProvider,
                       UiDebugConsoleViewPresenter *uiDebugConsoleViewPresenter);
    // The same over the screens' common face, for the base's own tests.
    void SetScreens(UiHintsViewPresenter &hints, IUiPresenter *charUpgrade, IUiBattleActivateMapViewPresenter &map,
                    ILocalizationProvider &localization, IUiPresenter *console);
    // Content names a currency by id; the kinds holding one resolve it here,
    // before their own injection.
    virtual void BindCurrencies(const ICurrencyController &currencyController) { (void)currencyController; }
    // The delayed calls run on this runner (the frame loop's by default).
    void SetTweenRunner(engine::TweenRunner &runner) { _tweens = &runner; }

    // --- Graph ---
    const std::vector<TutorialStep *> &RequiredSteps() const override;
    void Activate() override;
    void Complete();
    void ShowHint();
    void HideHint();
    void SetIsComplete(bool value) { _isComplete = value; }

    // --- State ---
    engine::Observable<TutorialStep *> OnComplete() const {
        return _onComplete ? _onComplete->AsObservable() : engine::Observable<TutorialStep *>();
    }
    engine::Observable<TutorialStep *> OnActivate() const { return _onActivate.AsObservable(); }
    const std::string &StepName() const { return stepName; }
    bool HasRequiredSteps() const { return hasRequiredSteps; }
    bool IsComplete() const { return _isComplete; }
    bool IsActive() const { return _isActive; }
    // The guid of the step's MapGuid; empty, with an error, without one.
    const std::string &Guid() const { return _mapGuid.Guid(GameObject()); }
    // The object's name, as the kinds' log lines give it.
    const std::string &Name() const;

    // Set up with the scene.
    std::string stepName;
    float _showCaptionDelay = 0.7f;
    bool hasRequiredSteps = true;
    std::vector<engine::ObjectRef<TutorialStep>> _requiredSteps;
    float delayActivateSeconds = 0.0f;
    bool showCaption = false;
    bool autocomplete = false;
    float autocompleteTime = 0.0f;
    std::string caption;

protected:
    virtual void ActivateStep() {}
    virtual void CompleteStep() {}
    void OnDestroy() override;

    // The subscriptions of the current activation.
    engine::CompositeDisposable &Disposable() { return *_disposable; }

private:
    engine::Tween Delayed(float seconds, void (TutorialStep::*action)());
    void SetUp();
    void AutoComplete();
    void KillTweens();

    std::unique_ptr<engine::Subject<TutorialStep *>> _onComplete;
    engine::Subject<TutorialStep *> _onActivate;
    engine::Tween _showCaptionTween;
    engine::Tween _delayedCallTween;
    engine::Tween _autocompleteTween;
    MapGuidLookup _mapGuid;
    std::unique_ptr<engine::CompositeDisposable> _disposable;
    bool _isComplete = false;
    bool _isActive = false;
    UiHintSimpleNotificationView *_uiViewsCaption = nullptr;
    UiHintsViewPresenter *_uiHintsViewPresenter = nullptr;
    IUiPresenter *_uiCharUpgradeViewPresenter = nullptr;
    IUiBattleActivateMapViewPresenter *_uiBattleActivateMapViewPresenter = nullptr;
    ILocalizationProvider *_localizationProvider = nullptr;
    IUiPresenter *_uiDebugConsoleViewPresenter = nullptr;
    engine::TweenRunner *_tweens = nullptr;
    mutable std::vector<TutorialStep *> _requiredView; // the live entries of _requiredSteps
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
