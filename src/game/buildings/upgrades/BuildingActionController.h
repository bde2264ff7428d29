#pragma once
// Presents the build actions of build zones: once the camera is free, a
// paid zone whose build action is not None flies the camera out to its
// target, plays the unlock animation, raises the building with an effect
// and brings the camera back, or, for an expanding castle, runs the
// castle-expansion camera sequence. Unlocks naming an unlock action arrive
// here too.

#include "game/buildings/upgrades/IBuildingBuildActionController.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"

#include <functional>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class BuildingView;
class GameConfig;
class GameEntity;
class IBuildTriggerZoneAddedReactiveSystem;
class IBuildingsController;
class ICameraHighlightController;
class IInputProvider;
class ITargetCameraController;
class IUpgradeBuildingController;
class OcBuildTrigger;
class PoolController;

class BuildingActionController final : public IBuildingBuildActionController,
                                       public engine::IInitializable,
                                       public engine::IDisposable {
public:
    static constexpr const char *kUnlockClipName = "LockUnlock";
    static constexpr const char *kTriggerUnlock = "unlock";
    static constexpr float kFxBuildLifetime = 3.0f;

    // `scheduler` is the level scope's; the waits count unscaled time.
    BuildingActionController(engine::SignalBus &signalBus, IBuildingsController &buildingsController,
                             ITargetCameraController &targetCamera, PoolController &poolController,
                             IUpgradeBuildingController &upgradeBuildingController,
                             ICameraHighlightController &cameraHighlightController, GameConfig &gameConfig,
                             IInputProvider &inputProvider, IBuildTriggerZoneAddedReactiveSystem &buildTriggerZones,
                             engine::Scheduler &scheduler);
    ~BuildingActionController() override;

    void Initialize() override;
    // Drops the subscriptions, the camera wait and every pending delay.
    void Dispose() override;

private:
    void OnBuildingUnlock(BuildingView *building);
    void OnBuildingBuildPrepare(BuildingView *building);
    // Throw std::out_of_range for a value outside their enumerations; they
    // run inside scheduled calls, whose failures are logged.
    void UnlockAction(BuildingView &building);
    void BuildAction(BuildingView &building);
    // Runs `action` now when the camera follows the leader, else on the
    // first frame it does again; a newer wait replaces an older one.
    void WaitFreeCamera(std::function<void()> action);
    void CameraTargetOutIn(BuildingView &building);
    void RiseAtTarget(BuildingView &building);
    void ReturnFromTarget();
    void CastleExpand(BuildingView &building);
    // `callback` after `seconds` of unscaled time, with the building or,
    // when it is gone by then, null.
    void AfterDelay(BuildingView &building, float seconds, std::function<void(BuildingView *)> callback);

    engine::SignalBus &_signalBus;
    IBuildingsController &_buildingsController;
    ITargetCameraController &_targetCamera;
    PoolController &_poolController;
    IUpgradeBuildingController &_upgradeBuildingController;
    ICameraHighlightController &_cameraHighlightController;
    GameConfig &_gameConfig;
    IInputProvider &_inputProvider;
    IBuildTriggerZoneAddedReactiveSystem &_buildTriggerZones;
    engine::Scheduler &_scheduler;

    bool _isLevelStart = false;
    engine::CallHandle _cameraFreeDisposable;
    std::vector<engine::CallHandle> _delays;
    engine::CompositeDisposable _disposable;
};

} // namespace game
