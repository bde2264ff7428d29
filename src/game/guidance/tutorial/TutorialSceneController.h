#pragma once
// The tutorial of a level: the step components of its child objects form a
// graph (each step waits for its required steps). It injects the steps,
// starts the graph when the level is ready, starts a step once all its
// required steps are complete, keeps the last activated step and the
// completed ones in the level's saved record and reports every activation.
// On the main level with missions on it stays idle.
//
// The members the building hint arrow reads are inline, so code that only
// looks the controller up in a scene needs no link to this module.

#include "game/guidance/tutorial/TutorialStep.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

namespace engine {
class FeedbackPlayer;
class Scope;
class SignalBus;
class TypeRegistry;
} // namespace engine

namespace game {

class GameConfig;
class IGameDataController;
class ISceneController;
struct LevelVo;

class TutorialSceneController : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(engine::SignalBus &signalBus, engine::Scope &container, IGameDataController &gameDataController,
                   GameConfig &gameConfig, ISceneController &sceneController);

    // Virtual so that the hint arrow's tests can stand in for a tutorial.
    virtual engine::Observable<engine::Unit> OnInitComplete() const { return _onInitComplete.AsObservable(); }
    // While a step of the level is not complete.
    virtual bool HasActiveStep() const {
        for (const TutorialStep *step : _tutorialSteps)
            if (!step->IsComplete())
                return true;
        return false;
    }
    const std::vector<TutorialStep *> &Steps() const { return _tutorialSteps; }

    // Set up with the scene.
    engine::ObjectRef<engine::FeedbackPlayer> feedbackStepComplete;

protected:
    void OnDestroy() override { _disposable.Dispose(); }

private:
    bool InjectStep(TutorialStep &step);
    void ActivateFirstStep();
    void StartNotRequiredSteps();
    void TutorialStepActivate(TutorialStep &step);
    void TutorialStepComplete(TutorialStep &step);
    void ActivateIncompleteSteps();
    void CompleteTutorialSteps(const TutorialStep *owner);
    TutorialStep *FindByGuid(const std::string &guid) const;
    LevelVo *Level() const;

    engine::Subject<engine::Unit> _onInitComplete;
    std::vector<TutorialStep *> _tutorialSteps;
    engine::CompositeDisposable _disposable;
    bool _canActivateIncompleteSteps = true;
    engine::Scope *_container = nullptr;
    IGameDataController *_gameDataController = nullptr;
    ISceneController *_sceneController = nullptr;
    engine::SignalBus *_signalBus = nullptr;
    GameConfig *_gameConfig = nullptr;
};

} // namespace game
