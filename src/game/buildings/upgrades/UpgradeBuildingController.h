#pragma once
// Raises a paid building's level and presents it: feedback, analytics, the
// hint and, for an expanding castle, the camera fly-out with its wall
// effects. Unlocks are held back while it runs and released at its end,
// and only then is the upgrade announced. It also queues a camera visit for
// every building whose upgrade has just become available.

#include "game/buildings/upgrades/IUpgradeBuildingController.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/Entity.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"

#include <vector>

namespace engine {
class SignalBus;
class TweenRunner;
} // namespace engine

namespace game {

class BuildingView;
class GameConfig;
class IBuildingsController;
class ICameraHighlightController;
class ICharactersController;
class IGameDataController;
class IInputProvider;
class ITargetCameraController;
class PoolController;
class UiHintsViewPresenter;

class UpgradeBuildingController final : public IUpgradeBuildingController,
                                        public engine::IInitializable,
                                        public engine::IDisposable {
public:
    // `scheduler` is the level scope's; the wall-effect timeline runs on `tweens`.
    UpgradeBuildingController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                              IBuildingsController &buildingsController, IGameDataController &gameDataController,
                              UiHintsViewPresenter *uiHintsViewPresenter,
                              ICameraHighlightController &cameraHighlightController,
                              ICharactersController &charactersController, PoolController &poolController,
                              ITargetCameraController &targetCamera, IInputProvider &inputProvider,
                              engine::TweenRunner &tweens, engine::Scheduler &scheduler);
    ~UpgradeBuildingController() override;

    // Throws std::out_of_range for an upgrade action outside the enumeration.
    void ShowUpgradeFx(GameEntity &entity, std::function<void()> complete = {}) override;
    void ShowUpgradeFxCastleExpandCamera(GameEntity &entity, std::function<void()> complete = {},
                                         std::function<void()> show = {}) override;

    // The level-up and upgrade-available subscriptions.
    void Initialize() override;
    // Drops them and stops the presentation's waits.
    void Dispose() override;

private:
    void LevelUp(GameEntity &entity);
    void SendUpgradeAnalytics(const BuildingView &view, int32_t reachedLevel);
    void ShowUpgradeHint(const BuildingView &view);
    void CompleteLevelUp(const engine::EntityRef<GameEntity> &entity);
    void ShowCastleExpand(GameEntity &entity, std::function<void()> complete);
    void FlyBackFromCastle(const engine::EntityRef<GameEntity> &entity, std::function<void()> complete);
    void ShowWallEffects(GameEntity &entity, std::function<void()> complete);
    // Keeps a wait for the dispose hook, dropping the finished ones.
    void Wait(engine::CallHandle wait);
    // The upgrade-available highlight.
    void HighlightWhenUpgradeAvailable(GameEntity &entity);
    void HighlightWaitingBuildings();

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    IBuildingsController &_buildingsController;
    IGameDataController &_gameDataController;
    UiHintsViewPresenter *_uiHintsViewPresenter;
    ICameraHighlightController &_cameraHighlightController;
    ICharactersController &_charactersController;
    PoolController &_poolController;
    ITargetCameraController &_targetCamera;
    IInputProvider &_inputProvider;
    engine::TweenRunner &_tweens;
    engine::Scheduler &_scheduler;

    std::vector<engine::EntityRef<GameEntity>> _shouldHighlightCameraWhenUpgradeAvailableList;
    // Waits of running presentations, cancelled with the service.
    std::vector<engine::CallHandle> _waits;
    engine::CompositeDisposable _disposable;
};

} // namespace game
