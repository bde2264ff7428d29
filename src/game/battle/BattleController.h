#pragma once
// Placeholder: the battle flow. Its owner replaces it. Until then
// (temporary) it starts a level as a level without an introduction point:
// on SignalLevelStart the loading screen goes, the joystick shows, the
// camera jumps onto the leader and SignalLevelPrepareComplete fires.

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "game/battle/IBattleController.h"

namespace engine {
class SignalBus;
}

namespace game {

class ICharactersController;
class IInputProvider;
class ISceneController;
class ITargetCameraController;
class UiLoadingClouds;
class UiLoadingView;

class BattleController final : public IBattleController, public engine::IInitializable, public engine::IDisposable {
public:
    BattleController() = default;
    BattleController(engine::SignalBus &signalBus, ISceneController &sceneController,
                     ITargetCameraController &targetCameraController, ICharactersController &charactersController,
                     IInputProvider *inputProvider, UiLoadingView *loadingView, UiLoadingClouds *loadingClouds);

    bool IsBattleWinInTravel() const override { return false; }
    void Initialize() override;
    void Dispose() override { _disposable.Clear(); }

private:
    void OnLevelStart();

    engine::SignalBus *_signalBus = nullptr;
    ISceneController *_sceneController = nullptr;
    ITargetCameraController *_targetCameraController = nullptr;
    ICharactersController *_charactersController = nullptr;
    IInputProvider *_inputProvider = nullptr;
    UiLoadingView *_loadingView = nullptr;
    UiLoadingClouds *_loadingClouds = nullptr;
    engine::CompositeDisposable _disposable;
};

} // namespace game
