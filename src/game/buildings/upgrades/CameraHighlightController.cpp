/*
 * Flies the camera along a queue of buildings and back to the leader, with player movement blocked
 * meanwhile. AddInQueue starts a run after a delay; MoveToNextBuilding and OnBuildingReached then
 * call each other through flight and timer callbacks until the queue is empty, and FlyBackAfterRun
 * ends the run and fires the collected return actions. _hasMoveProcess marks a run in progress, so
 * later requests join it instead of starting a second one. MoveCameraToTarget is a separate single
 * trip that shares the same way back.
 */
#include "game/buildings/upgrades/CameraHighlightController.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/ICharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/level/PoolController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

OcBuildTrigger *BuildTriggerOf(const BuildingView &building) {
    GameEntity *entity = building.Entity();
    return entity != nullptr && entity->hasBuildTrigger() ? entity->buildTrigger().Data.Get() : nullptr;
}

OcUpgradeTrigger *UpgradeTriggerOf(const BuildingView &building) {
    GameEntity *entity = building.Entity();
    return entity != nullptr && entity->hasUpgradeTrigger() ? entity->upgradeTrigger().Data.Get() : nullptr;
}

// Runs every action once, in order; actions added meanwhile wait for the next call.
void RunOnce(std::vector<std::function<void()>> &actions) {
    // The list is moved to a local first because an action may add to the member while the loop
    // runs, which could invalidate the iteration. The clear then gives the moved-from vector a
    // definite empty state.
    std::vector<std::function<void()>> taken = std::move(actions);
    actions.clear();
    for (auto &action : taken) {
        if (action)
            action();
    }
}

} // namespace

CameraHighlightController::CameraHighlightController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                                     IBuildingsController &buildingsController,
                                                     ITargetCameraController &targetCamera,
                                                     ICharactersController &charactersController,
                                                     IInputProvider &inputProvider, PoolController &poolController,
                                                     engine::Scheduler &scheduler)
    : _signalBus(signalBus), _gameConfig(gameConfig), _buildingsController(buildingsController),
      _targetCamera(targetCamera), _charactersController(charactersController), _inputProvider(inputProvider),
      _poolController(poolController), _scheduler(scheduler) {}

CameraHighlightController::~CameraHighlightController() {
    // Dispose can thus run twice, once from the owner and once here, so each step in it has to
    // tolerate repetition.
    Dispose();
}

void CameraHighlightController::Initialize() {
    _buildingsController.OnBuildingUnlock()
        .Subscribe([this](BuildingView *building) { OnBuildingUnlock(building); })
        .AddTo(_disposable);
    _signalBus.GetStream<SignalLevelStart>().Subscribe([this] { _isLevelStart = true; }).AddTo(_disposable);
}

void CameraHighlightController::Dispose() {
    _disposable.Dispose();
    // The timers and flights below call back into this object, so they are stopped along with the
    // subscriptions.
    _delayAddInQueueTween.Cancel();
    _moveToBuildingTween.Kill(false);
    _moveToBuildingDelayTween.Cancel();
    _moveToMainPlayerTween.Kill(false);
    _arrivalDelay.Cancel();
    _targetDelay.Cancel();
}

// --- Queue ---

void CameraHighlightController::OnBuildingUnlock(BuildingView *building) {
    // Unlocks reported before the level starts are not shown by the camera, nor are those of enemy
    // buildings.
    if (!_isLevelStart || building == nullptr || building->IsEnemy())
        return;
    OcBuildTrigger *trigger = BuildTriggerOf(*building);
    if (trigger == nullptr || !trigger->ShouldHighlightCamera())
        return;
    TriggerZone *zone = trigger->BuildTriggerZone();
    if (zone == nullptr)
        return;
    engine::ObjectRef<TriggerZone> zoneRef = zone;
    // The zone is hidden until the camera arrives, and the arrival action shows it again. The weak
    // reference covers a zone destroyed during the flight.
    zone->Show(false);
    AddInQueue(*building, [zoneRef](BuildingView &) {
        if (TriggerZone *shown = zoneRef.Get())
            shown->Show(true);
    });
}

// Covers the building being flown to as well as those queued, since a visit leaves the queue
// before its flight begins.
bool CameraHighlightController::IsWaitingOrVisited(const BuildingView &building) const {
    if (_visitedBuilding.Get() == &building)
        return true;
    return std::any_of(_buildingsQueue.begin(), _buildingsQueue.end(),
                       [&building](const QueuedVisit &visit) { return visit.building.Get() == &building; });
}

void CameraHighlightController::AddInQueue(BuildingView &building, ArrivalAction onArrival,
                                           std::function<void()> onReturn) {
    // A caller's return action is kept even when its building already waits:
    // the run it joins ends all the same.
    if (onReturn)
        _returnActions.push_back(std::move(onReturn));
    // A repeated request adds no second visit, and its arrival action is dropped in favour of the
    // one already held.
    if (IsWaitingOrVisited(building))
        return;
    _buildingsQueue.push_back(QueuedVisit{&building, std::move(onArrival)});
    if (_hasMoveProcess)
        return;
    // Set before the delay, not at take-off, so that buildings unlocked together share one run.
    // Three unlocks within the delay give one timer and three visits in order.
    _hasMoveProcess = true;
    _delayAddInQueueTween = _scheduler.Delay(_gameConfig.DelayBeforeMoveToUnlock(), engine::TimeKind::Unscaled,
                                             [this] { MoveToNextBuilding(); });
}

void CameraHighlightController::MoveToNextBuilding() {
    // Buildings destroyed while they waited are passed over.
    while (!_buildingsQueue.empty() && !_buildingsQueue.front().building)
        _buildingsQueue.pop_front();
    if (_buildingsQueue.empty()) {
        FlyBackAfterRun();
        return;
    }
    InputPlayerBlocked(true);
    // The visit is moved out before pop_front destroys the queue's element.
    QueuedVisit visit = std::move(_buildingsQueue.front());
    _buildingsQueue.pop_front();
    _visitedBuilding = visit.building;
    // The point is taken while visit still holds the building, because the callback below takes
    // the visit over. It is never null, as VisitPoint falls back to the building's own transform.
    engine::Transform *point = VisitPoint(*visit.building.Get());
    _moveToBuildingTween = _targetCamera.MoveToBySpeed(
        point->Position(), _gameConfig.SpeedMoveToUnlock(),
        [this, visit = std::move(visit)]() mutable { OnBuildingReached(std::move(visit)); });
}

// Starts both timers on arrival. With a pause of 2 seconds, the effect and the arrival action come
// at 1 second and the camera leaves at 2. The departure does not depend on the building, so the
// run goes on if it is destroyed during the stop.
void CameraHighlightController::OnBuildingReached(QueuedVisit visit) {
    _moveToBuildingTween = {};
    const float pause = _gameConfig.DelayMoveToUnlock();
    engine::ObjectRef<BuildingView> building = visit.building;
    _arrivalDelay = _scheduler.Delay(pause * 0.5f, engine::TimeKind::Unscaled,
                                     [this, building, onArrival = std::move(visit.onArrival)]() mutable {
                                         // Cleared before the arrival action runs, so from this
                                         // moment the same building can be queued for another
                                         // visit.
                                         if (_visitedBuilding.Get() == building.Get())
                                             _visitedBuilding = nullptr;
                                         if (BuildingView *view = building.Get())
                                             ShowAtBuilding(*view, onArrival);
                                     });
    _moveToBuildingDelayTween = _scheduler.Delay(pause, engine::TimeKind::Unscaled, [this] {
        _visitedBuilding = nullptr;
        MoveToNextBuilding();
    });
}

void CameraHighlightController::ShowAtBuilding(BuildingView &building, ArrivalAction &onArrival) {
    if (OcBuildTrigger *trigger = BuildTriggerOf(building)) {
        TriggerZone *zone = trigger->BuildTriggerZone();
        // The effect needs the zone for its position, so it is skipped when either is missing. The
        // feedback signal and the arrival action below happen regardless.
        if (trigger->VfxBuildHighlightCamera() != nullptr && zone != nullptr) {
            engine::SceneObject *effect = _poolController.SpawnGameObject(
                trigger->VfxBuildHighlightCamera(), _poolController.PoolRoot(), _poolController.VfxDefaultLifeTime());
            if (effect != nullptr)
                effect->GetTransform().SetPosition(zone->GetTransform().Position());
        }
    }
    _signalBus.Fire(SignalPlayFeedback{building.FeedbackAvailableForBuilding()});
    ArrivalAction action = std::move(onArrival);
    if (action)
        action(building);
}

void CameraHighlightController::FlyBackAfterRun() {
    // Return actions are read on arrival, not now, so those added during the flight back are run
    // too.
    MoveCameraToMainPlayer([this] { RunOnce(_returnActions); });
}

// Prefers the build zone, then the upgrade zone, then the building itself.
engine::Transform *CameraHighlightController::VisitPoint(BuildingView &building) {
    if (OcBuildTrigger *trigger = BuildTriggerOf(building)) {
        if (TriggerZone *zone = trigger->BuildTriggerZone())
            return &zone->GetTransform();
    }
    if (OcUpgradeTrigger *trigger = UpgradeTriggerOf(building)) {
        if (TriggerZone *zone = trigger->UpgradeTriggerZone())
            return &zone->GetTransform();
    }
    return &building.GetTransform();
}

// --- Flights ---

void CameraHighlightController::MoveCameraToMainPlayer(std::function<void()> complete) {
    engine::Transform *leader = _charactersController.PlayerMainTransform();
    // The block and the run flag are released before complete is called, so a completion that
    // queues a building can start a new run.
    auto arrived = [this, complete = std::move(complete)] {
        _moveToMainPlayerTween = {};
        InputPlayerBlocked(false);
        _hasMoveProcess = false;
        if (complete)
            complete();
    };
    if (leader == nullptr) {
        // No leader to fly to: the camera stays and everything is freed.
        arrived();
        return;
    }
    _moveToMainPlayerTween =
        _targetCamera.MoveToBySpeed(leader->Position(), _gameConfig.SpeedMoveToUnlock(), std::move(arrived));
}

// The returned tween is only the flight out. The pause and the flight back are kept in
// _targetDelay and _moveToMainPlayerTween, and complete is called after the return, not on
// reaching the target.
engine::Tween CameraHighlightController::MoveCameraToTarget(engine::Transform &target, std::function<void()> complete) {
    InputPlayerBlocked(true);
    // The pause is not tied to the target: a target gone meanwhile must not
    // leave the leader blocked.
    return _targetCamera.MoveToBySpeed(
        target.Position(), _gameConfig.SpeedMoveToUnlock(), [this, complete = std::move(complete)] {
            _targetDelay = _scheduler.Delay(_gameConfig.DelayMoveToUnlock(), engine::TimeKind::Unscaled,
                                            [this, complete] { MoveCameraToMainPlayer(complete); });
        });
}

// --- Effects and input ---

void CameraHighlightController::SpawnVfxUpgradeAvailable(GameEntity &entity) {
    // An entity without an upgrade trigger, or a trigger without this effect, spawns nothing.
    OcUpgradeTrigger *trigger = entity.hasUpgradeTrigger() ? entity.upgradeTrigger().Data.Get() : nullptr;
    if (trigger == nullptr || trigger->VfxUpgradeAvailableHighlightCamera() == nullptr)
        return;
    TriggerZone *zone = trigger->UpgradeTriggerZone();
    engine::SceneObject *effect =
        _poolController.SpawnGameObject(trigger->VfxUpgradeAvailableHighlightCamera(), _poolController.PoolRoot(),
                                        _poolController.VfxDefaultLifeTime());
    if (effect != nullptr && zone != nullptr)
        effect->GetTransform().SetPosition(zone->GetTransform().Position());
}

// Camera following and player movement are switched together. Each flight out passes true, and the
// release comes at the end of MoveCameraToMainPlayer, so a trip has to finish through that method.
void CameraHighlightController::InputPlayerBlocked(bool value) {
    _targetCamera.BlockFollowToLeader(value);
    _inputProvider.SetMoveBlocked(value);
}

} // namespace game
