/*
 * Starts either the boot or a level, depending on the active scene. The boot path loads the saved
 * game, raises the launch counter and asks for the main level. The level path makes sure a saved
 * game is in memory, and CompleteSceneLoad then runs a fixed sequence: inventory, injection, data
 * receivers, subscribers, applying the save and a save request. Loading answers through callbacks,
 * which test _isDisposed before they go on.
 */
#include "game/core/scenes/DataLoadController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/PrefsKeys.h"
#include "game/core/save/SavedCounter.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/LevelSceneConfig.h"
#include "game/core/scenes/SceneObjectInjected.h"
#include "game/core/services/ISoundController.h"
#include "game/core/signals/AppSignals.h"
#include "game/guidance/tutorial/TutorialSceneController.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/signals/SignalBus.h"

#include <exception>

namespace game {
namespace {

constexpr const char *kOwner = "DataLoadController";

// Objects without an injector have nothing to receive.
template <class T> void InjectAs(engine::Scope &container, T &object, const std::string &name) {
    if (engine::Injectors::Shared().Inject<T>(container, object) == engine::InjectResult::Failed) {
        engine::Log::ErrorF(kOwner, "could not inject {0}", name);
    }
}

} // namespace

DataLoadController::DataLoadController(engine::SignalBus &signalBus, engine::Scope &container,
                                       IGameDataController &gameDataController,
                                       std::vector<ISceneDataLoad *> sceneDataLoads, ISceneController &sceneController,
                                       ISoundController &soundController, GameConfig &gameConfig,
                                       IInputProvider *inputProvider, engine::SceneManager &scenes)
    : _signalBus(signalBus), _container(container), _gameDataController(gameDataController),
      _sceneDataLoads(std::move(sceneDataLoads)), _sceneController(sceneController), _soundController(soundController),
      _gameConfig(gameConfig), _inputProvider(inputProvider), _scenes(scenes) {}

bool DataLoadController::IsBootScene() const {
    // Without an active scene this is false, so Initialize takes the level path.
    engine::Scene *active = _scenes.ActiveScene();
    return active != nullptr && active->Name() == PrefsKeys::GameLogicScenePrefix;
}

void DataLoadController::Initialize() {
    if (IsBootScene()) {
        Boot();
    } else {
        StartLevel();
    }
}

// ---- boot ----

void DataLoadController::Boot() {
    RunBootStep("load the saved game", [this] {
        // The callback may run after the outer step has returned, where the outer try block no
        // longer covers it, so its work is wrapped in a step of its own. The load's result flag is
        // ignored; CountLaunchAndLoadLevel tests for a record instead.
        _gameDataController.LoadLocalData([this](bool) {
            RunBootStep("count the launch and load the main level", [this] { CountLaunchAndLoadLevel(); });
        });
    });
}

// A step that throws is logged with its name; the boot goes on rather than
// stay on the loading screen.
void DataLoadController::RunBootStep(std::string_view step, const std::function<void()> &run) {
    try {
        // Only exceptions derived from std::exception are caught and logged; others pass through.
        run();
    } catch (const std::exception &error) {
        engine::Log::ErrorF(kOwner, "the boot step '{0}' failed: {1}", step, error.what());
    }
}

void DataLoadController::CountLaunchAndLoadLevel() {
    // The load may answer after this controller was disposed or another scene became active;
    // without this test the launch would still be counted and the level load requested.
    if (_isDisposed || !IsBootScene())
        return;
    std::shared_ptr<GameDataVo> gameData = _gameDataController.CurrentGameData();
    if (gameData == nullptr) {
        engine::Log::Error(kOwner, "no saved game after loading; the main level is not loaded");
        return;
    }
    // Raised before the event is built, so a counter of 0 is reported as 1.
    RaiseSavedCounter(gameData->LaunchCount, 1, "LaunchCount");
    SignalAnalyticsCustomSend signal;
    signal.EventName = "game_start";
    signal.EventData = EventData{{"count", gameData->LaunchCount}};
    _signalBus.Fire(signal);
    _sceneController.LoadGameLevel();
    _sceneController.SetIsFirstGameInit(true);
}

// ---- level start ----

void DataLoadController::StartLevel() {
    // Passed on as a callback rather than run here, so the save is applied only after the scene is
    // injected and the receivers have their data.
    auto applySave = [this] { _gameDataController.ApplyGameData(); };
    if (_gameDataController.CurrentGameData() != nullptr) {
        CompleteSceneLoad(applySave);
        return;
    }
    // A level started without the boot loads the saved game itself.
    _gameDataController.LoadLocalData([this, applySave](bool) {
        if (!_isDisposed)
            CompleteSceneLoad(applySave);
    });
}

void DataLoadController::CompleteSceneLoad(std::function<void()> complete) {
    if (_inputProvider != nullptr)
        _inputProvider->ShowInput(false);
    _soundController.PlayMusicTrack(_gameConfig.MainTheme());
    DeactivateIslands();
    // The inventory comes before injection because InjectSceneObjects walks its building list.
    TakeInventory();
    InjectSceneObjects();
    for (ISceneDataLoad *receiver : _sceneDataLoads)
        receiver->SetSceneData(_sceneLoadedData);
    // Subscribers get the address of the member itself, so a change they make also shows through
    // SceneLoadedData() and lasts until the next TakeInventory.
    _onSceneLoad.OnNext(&_sceneLoadedData);
    if (complete)
        complete();
    // Fired last, so the request follows whatever `complete` changed in the saved game.
    _signalBus.Fire(SignalSaveGame{});
}

void DataLoadController::DeactivateIslands() {
    for (IOpenIslandObject *island : _scenes.FindObjectsOfType<IOpenIslandObject>(true))
        island->Activate(false);
}

void DataLoadController::TakeInventory() {
    LevelSceneConfig *config = _scenes.FindObjectOfType<LevelSceneConfig>(true);
    if (config == nullptr) {
        engine::Log::Error(kOwner, "the level has no LevelSceneConfig: its scene inventory is empty");
        // Assigning an empty inventory drops one left by an earlier call, so its buildings are not
        // injected again.
        _sceneLoadedData = SceneLoadedDto{};
        return;
    }
    _sceneLoadedData = config->SceneLoadedData();
}

void DataLoadController::InjectSceneObjects() {
    for (SceneObjectInjected *object : _scenes.FindObjectsOfType<SceneObjectInjected>(true)) {
        InjectAs<engine::Component>(_container, *object, object->GameObject().Name());
    }
    // Injecting a building creates its entity, after every other scene object has its dependencies.
    for (const engine::ObjectRef<BuildingView> &ref : _sceneLoadedData.Buildings) {
        BuildingView *building = ref.Get();
        // A reference that resolves to nothing is skipped, and the remaining buildings are still
        // injected.
        if (building == nullptr)
            continue;
        const std::string name = building->GameObject() != nullptr ? building->GameObject()->Name() : "";
        // InjectAs is not used here because it passes over an Unknown result, while a building
        // without an injector must be reported.
        const engine::InjectResult result = engine::Injectors::Shared().Inject<engine::Object>(_container, *building);
        if (result == engine::InjectResult::Unknown)
            engine::Log::ErrorF(kOwner, "building {0} has no injector", name);
        if (result == engine::InjectResult::Failed)
            engine::Log::ErrorF(kOwner, "could not inject {0}", name);
    }
    // The tutorial controller comes after the buildings, so the entities made by their injection
    // already exist when it receives its dependencies.
    if (auto *tutorial = _scenes.FindObjectOfType<TutorialSceneController>(true)) {
        InjectAs<engine::Component>(_container, *tutorial, tutorial->GameObject().Name());
    }
}

} // namespace game
