#pragma once
// Runs the camera visits of a level one after the other: newly unlocked
// buildings with a build zone queue themselves, other services queue
// theirs. During a run the leader cannot move and the camera does not
// follow him; at its end the camera flies back and the callers' return
// actions run once each, in queue order.

#include "game/buildings/upgrades/ICameraHighlightController.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <deque>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class IBuildingsController;
class ICharactersController;
class IInputProvider;
class ITargetCameraController;
class PoolController;

class CameraHighlightController final : public ICameraHighlightController,
                                        public engine::IInitializable,
                                        public engine::IDisposable {
public:
    // `scheduler` is the level scope's; the waits count unscaled time.
    CameraHighlightController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                              IBuildingsController &buildingsController, ITargetCameraController &targetCamera,
                              ICharactersController &charactersController, IInputProvider &inputProvider,
                              PoolController &poolController, engine::Scheduler &scheduler);
    ~CameraHighlightController() override;

    int32_t BuildingsQueueCount() const override { return static_cast<int32_t>(_buildingsQueue.size()); }
    bool HasMoveProcess() const override { return _hasMoveProcess; }
    void AddInQueue(BuildingView &building, ArrivalAction onArrival, std::function<void()> onReturn = {}) override;
    void MoveCameraToMainPlayer(std::function<void()> complete = {}) override;
    engine::Tween MoveCameraToTarget(engine::Transform &target, std::function<void()> complete = {}) override;
    void SpawnVfxUpgradeAvailable(GameEntity &entity) override;
    void InputPlayerBlocked(bool value) override;

    // The unlock visits and the level start.
    void Initialize() override;
    // Drops the subscriptions and stops every wait and flight.
    void Dispose() override;

private:
    struct QueuedVisit {
        engine::ObjectRef<BuildingView> building;
        ArrivalAction onArrival;
    };

    void OnBuildingUnlock(BuildingView *building);
    void MoveToNextBuilding();
    void OnBuildingReached(QueuedVisit visit);
    void ShowAtBuilding(BuildingView &building, ArrivalAction &onArrival);
    void FlyBackAfterRun();
    bool IsWaitingOrVisited(const BuildingView &building) const;
    // Where the camera looks for a building: its build zone, else its
    // upgrade zone, else the building itself.
    static engine::Transform *VisitPoint(BuildingView &building);

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    IBuildingsController &_buildingsController;
    ITargetCameraController &_targetCamera;
    ICharactersController &_charactersController;
    IInputProvider &_inputProvider;
    PoolController &_poolController;
    engine::Scheduler &_scheduler;

    std::deque<QueuedVisit> _buildingsQueue;
    // The building of the current visit until its arrival action has run.
    engine::ObjectRef<BuildingView> _visitedBuilding;
    // The callers' actions for the end of the run, in request order.
    std::vector<std::function<void()>> _returnActions;
    bool _isLevelStart = false;
    bool _hasMoveProcess = false;
    engine::CallHandle _delayAddInQueueTween;
    engine::Tween _moveToBuildingTween;
    engine::CallHandle _moveToBuildingDelayTween;
    engine::Tween _moveToMainPlayerTween;
    // The half-way pause at the current building; it ends with the building.
    engine::CallHandle _arrivalDelay;
    // The pause of a single-target flight.
    engine::CallHandle _targetDelay;
    engine::CompositeDisposable _disposable;
};

} // namespace game
