#include "game/battle/BattleController.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/ICharactersController.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"

namespace game {

BattleController::BattleController(engine::SignalBus &signalBus, ISceneController &sceneController,
                                   ITargetCameraController &targetCameraController,
                                   ICharactersController &charactersController, IInputProvider *inputProvider,
                                   UiLoadingView *loadingView, UiLoadingClouds *loadingClouds)
    : _signalBus(&signalBus), _sceneController(&sceneController), _targetCameraController(&targetCameraController),
      _charactersController(&charactersController), _inputProvider(inputProvider), _loadingView(loadingView),
      _loadingClouds(loadingClouds) {}

void BattleController::Initialize() {
    if (_signalBus == nullptr)
        return;
    _signalBus->GetStream<SignalLevelStart>().Subscribe([this] { OnLevelStart(); }).AddTo(_disposable);
}

void BattleController::OnLevelStart() {
    if (_loadingView != nullptr && _loadingView->GameObject().ActiveInHierarchy()) {
        _loadingView->GameObject().SetActive(false);
        _sceneController->CheckShowVexoltUI();
    } else if (_loadingClouds != nullptr && _loadingClouds->GameObject().ActiveInHierarchy()) {
        _loadingClouds->GameObject().SetActive(false);
    }
    if (_inputProvider != nullptr)
        _inputProvider->ShowInput(true);
    if (engine::Transform *leader = _charactersController->PlayerMainTransform())
        _targetCameraController->SetPositionTo(leader->Position());
    _signalBus->Fire(SignalLevelPrepareComplete{});
}

} // namespace game
