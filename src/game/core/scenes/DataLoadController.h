#pragma once
// Starts the boot and every level. In the boot scene "game" it loads the
// saved game, counts the launch and loads the main level. In a level it
// injects the scene objects, hands out the scene inventory, applies the
// saved game and requests a save; it starts last in the level scope.

#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/SceneLoadedDto.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/Subject.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class SceneManager;
class Scope;
class SignalBus;
} // namespace engine

namespace game {

class GameConfig;
class IGameDataController;
class IInputProvider;
class ISceneController;
class ISceneDataLoad;
class ISoundController;

class DataLoadController final : public IDataLoadController, public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr int StartupOrder = 1000;

    // `inputProvider` is absent in the boot scope.
    DataLoadController(engine::SignalBus &signalBus, engine::Scope &container, IGameDataController &gameDataController,
                       std::vector<ISceneDataLoad *> sceneDataLoads, ISceneController &sceneController,
                       ISoundController &soundController, GameConfig &gameConfig, IInputProvider *inputProvider,
                       engine::SceneManager &scenes);

    engine::Observable<SceneLoadedDto *> OnSceneLoad() const override { return _onSceneLoad.AsObservable(); }
    SceneLoadedDto &SceneLoadedData() override { return _sceneLoadedData; }
    void CompleteSceneLoad(std::function<void()> complete) override;

    void Initialize() override;
    void Dispose() override { _isDisposed = true; }

private:
    bool IsBootScene() const;
    void Boot();
    void CountLaunchAndLoadLevel();
    static void RunBootStep(std::string_view step, const std::function<void()> &run);
    void StartLevel();
    void DeactivateIslands();
    void TakeInventory();
    void InjectSceneObjects();

    engine::Subject<SceneLoadedDto *> _onSceneLoad;
    engine::SignalBus &_signalBus;
    engine::Scope &_container;
    IGameDataController &_gameDataController;
    std::vector<ISceneDataLoad *> _sceneDataLoads;
    ISceneController &_sceneController;
    ISoundController &_soundController;
    GameConfig &_gameConfig;
    IInputProvider *_inputProvider;
    engine::SceneManager &_scenes;
    SceneLoadedDto _sceneLoadedData;
    bool _isDisposed = false;
};

} // namespace game
