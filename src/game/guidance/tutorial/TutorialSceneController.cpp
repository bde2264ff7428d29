/*
 * Drives a level's tutorial steps from bus signals and from the steps' own events. Construct
 * collects the child steps, injects them and subscribes; the level-ready signal then restores
 * completion from the saved record and starts or resumes steps. Each activation is written to that
 * record, and each completion adds a guid and may open the steps that waited for it. The bulk
 * completion signal ends the active steps and switches this chaining off. Steps have to be
 * injected before they are subscribed to.
 */
#include "game/guidance/tutorial/TutorialSceneController.h"

#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/console/UiDebugConsoleViewPresenter.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char *kOwner = "TutorialSceneController";

// The base's services, resolved by the scope like any injection so that a
// missing one is logged the usual way.
struct StepBaseInjection {
    // Has to be set before the scope calls Construct, which uses it unchecked; InjectStep does so
    // when it builds the object.
    TutorialStep *step = nullptr;
    void Construct(UiHintsViewPresenter &hints, UiCharUpgradeViewPresenter *charUpgrade,
                   IUiBattleActivateMapViewPresenter &map, ILocalizationProvider &localization,
                   UiDebugConsoleViewPresenter *console, ICurrencyController *currencies) {
        step->ConstructBase(hints, charUpgrade, map, localization, console);
        // Without a currency controller the binding is skipped and the rest of the base set-up
        // stands.
        if (currencies != nullptr)
            step->BindCurrencies(*currencies);
    }
};

} // namespace

void TutorialSceneController::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<TutorialSceneController>("TutorialSceneController")
        .Field("feedbackStepComplete", &TutorialSceneController::feedbackStepComplete);
    engine::Injectors::Shared().Register<TutorialSceneController>();
}

void TutorialSceneController::Construct(engine::SignalBus &signalBus, engine::Scope &container,
                                        IGameDataController &gameDataController, GameConfig &gameConfig,
                                        ISceneController &sceneController) {
    _signalBus = &signalBus;
    _container = &container;
    _gameDataController = &gameDataController;
    _gameConfig = &gameConfig;
    _sceneController = &sceneController;
    // When missions are enabled and the level is not a travel level, this returns before any
    // search or subscription: the step list stays empty, HasActiveStep is false and OnInitComplete
    // never fires.
    if (gameConfig.MissionsEnabled() && !sceneController.IsTravelLevel())
        return;
    std::vector<TutorialStep *> found = GameObject().GetComponentsInChildren<TutorialStep>(false);
    _disposable.Add(signalBus.GetStream<SignalLevelPrepareComplete>().Subscribe([this] { ActivateFirstStep(); }));
    _disposable.Add(signalBus.GetStream<SignalCompleteTutorialSteps>().Subscribe(
        [this](const SignalCompleteTutorialSteps &signal) { CompleteTutorialSteps(signal.Owner); }));
    for (TutorialStep *step : found) {
        // A step that fails here stays out of _tutorialSteps, so it is neither started nor counted
        // as a requirement of another step.
        if (!InjectStep(*step))
            continue;
        _tutorialSteps.push_back(step);
        // OnComplete returns an empty observable until ConstructBase has created the subject, so
        // this must come after InjectStep.
        _disposable.Add(step->OnComplete().Subscribe([this](TutorialStep *done) { TutorialStepComplete(*done); }));
        _disposable.Add(
            step->OnActivate().Subscribe([this](TutorialStep *started) { TutorialStepActivate(*started); }));
    }
}

// Works in two passes: the base's services through StepBaseInjection, then the injection
// registered for the step's own kind. The second pass is skipped if the first fails, so a kind's
// injection can count on the screens and currencies being bound.
bool TutorialSceneController::InjectStep(TutorialStep &step) {
    StepBaseInjection base{&step};
    bool isInjected = _container->Inject(base);
    if (isInjected)
        isInjected =
            engine::Injectors::Shared().Inject<engine::Component>(*_container, step) != engine::InjectResult::Failed;
    // A step that cannot be set up never runs; the others do.
    if (!isInjected)
        engine::Log::ErrorF(kOwner, "could not inject tutorial step {0}", step.Name());
    return isInjected;
}

// Null when there is no current game data or it holds no level. The pointer does not own the
// record, so each handler fetches it again instead of storing it.
LevelVo *TutorialSceneController::Level() const {
    const std::shared_ptr<GameDataVo> data = _gameDataController->CurrentGameData();
    return data != nullptr ? data->LevelVo.get() : nullptr;
}

// Gives the first step with this guid, or null, so a saved guid that matches no step in the scene
// is passed over.
TutorialStep *TutorialSceneController::FindByGuid(const std::string &guid) const {
    for (TutorialStep *step : _tutorialSteps)
        if (step->Guid() == guid)
            return step;
    return nullptr;
}

// Completion flags are restored first because both ways of starting read them. SetIsComplete only
// sets the flag, so restored steps play no feedback and are not recorded again. With a and b saved
// as completed and c as active, a and b are marked and c is activated; if the saved active step is
// itself completed, the steps without requirements are tried instead.
void TutorialSceneController::ActivateFirstStep() {
    LevelVo *level = Level();
    if (level != nullptr && level->TutorialStepsCompleted != nullptr)
        for (const std::string &guid : *level->TutorialStepsCompleted)
            if (TutorialStep *step = FindByGuid(guid))
                step->SetIsComplete(true);
    const std::string active = level != nullptr ? level->TutorialStepActive.value_or("") : "";
    TutorialStep *resumed = active.empty() ? nullptr : FindByGuid(active);
    if (resumed == nullptr || resumed->IsComplete())
        StartNotRequiredSteps();
    else
        resumed->Activate();
    // Comes last, so that subscribers find the completion flags restored and the first activations
    // made.
    _onInitComplete.OnNext();
}

// A starting step has the hasRequiredSteps flag set but an empty list. A step with the flag
// cleared is started neither here nor in ActivateIncompleteSteps, only when resumed from the saved
// record. The loop walks a copy, so handlers run by Activate cannot invalidate it.
void TutorialSceneController::StartNotRequiredSteps() {
    for (TutorialStep *step : std::vector<TutorialStep *>(_tutorialSteps))
        if (step->HasRequiredSteps() && step->RequiredSteps().empty() && !step->IsComplete())
            step->Activate();
}

void TutorialSceneController::TutorialStepActivate(TutorialStep &step) {
    if (LevelVo *level = Level(); level != nullptr && level->TutorialStepActive.value_or("") != step.Guid()) {
        // The guid is stored before the save is requested. Resuming the step that is already saved
        // as active skips both, but still sends the analytics event.
        level->TutorialStepActive = step.Guid();
        _signalBus->Fire(SignalSaveGame{});
    }
    _signalBus->Fire(SignalAnalyticsCustomSend{"tutorial_step", EventData{{"step_name", step.StepName()}}});
}

void TutorialSceneController::TutorialStepComplete(TutorialStep &step) {
    _signalBus->Fire(SignalPlayFeedback{feedbackStepComplete.Get()});
    if (LevelVo *level = Level()) {
        if (level->TutorialStepsCompleted == nullptr)
            level->TutorialStepsCompleted = std::make_shared<std::vector<std::string>>();
        std::vector<std::string> &completed = *level->TutorialStepsCompleted;
        const std::string &guid = step.Guid();
        // A step that completes again keeps its single entry. The guid goes in before any
        // following step is activated, so a save requested by that activation already finds it in
        // the record.
        if (std::find(completed.begin(), completed.end(), guid) == completed.end())
            completed.push_back(guid);
    }
    if (_canActivateIncompleteSteps)
        ActivateIncompleteSteps();
}

// Starts each waiting step whose requirements are all met. If C requires A and B, the completion
// of A leaves C waiting because B is incomplete, and the completion of B then activates C. A step
// with an empty list is ready at once.
void TutorialSceneController::ActivateIncompleteSteps() {
    std::vector<TutorialStep *> waiting;
    for (TutorialStep *step : _tutorialSteps)
        if (step->HasRequiredSteps() && !step->IsComplete() && !step->IsActive())
            waiting.push_back(step);
    for (TutorialStep *step : waiting) {
        bool isReady = true;
        for (TutorialStep *required : step->RequiredSteps()) {
            const bool isOurs =
                std::find(_tutorialSteps.begin(), _tutorialSteps.end(), required) != _tutorialSteps.end();
            // A requirement outside this controller's list counts as met; nothing here would start
            // it, and waiting for it could block the step for good.
            if (isOurs && !required->IsComplete())
                isReady = false;
        }
        if (isReady)
            step->Activate();
    }
}

void TutorialSceneController::CompleteTutorialSteps(const TutorialStep *owner) {
    // Cleared before the loop because each Complete calls back into TutorialStepComplete, which
    // would otherwise activate the next steps. Nothing in this class sets it again. Steps that are
    // not active stay incomplete, and a null owner spares no active step.
    _canActivateIncompleteSteps = false;
    for (TutorialStep *step : std::vector<TutorialStep *>(_tutorialSteps))
        if (step->IsActive() && !step->IsComplete() && step != owner)
            step->Complete();
}

} // namespace game
