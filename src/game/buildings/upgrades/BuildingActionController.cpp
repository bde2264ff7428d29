/*
 * Plays the camera and castle presentations that buildings ask for through their build trigger.
 * The two event handlers accept a building only after the level start signal, and run its chosen
 * action after the trigger's delay. A build action then waits until the camera is free, and either
 * flies to the building and back or expands the castle. Both block building unlocks meanwhile and
 * ask for the held ones to be released at the end. Later steps look the building up again through
 * an ObjectRef, since it can disappear between them.
 */
#include "game/buildings/upgrades/BuildingActionController.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/upgrades/IUpgradeBuildingController.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace game {
namespace {

// Null covers both a building without an entity and an entity without a build trigger, so callers
// need a single check.
OcBuildTrigger *BuildTriggerOf(const BuildingView &building) {
    GameEntity *entity = building.Entity();
    return entity != nullptr && entity->hasBuildTrigger() ? entity->buildTrigger().Data.Get() : nullptr;
}

std::out_of_range OutOfRange(const char *argument, int value) {
    return std::out_of_range(std::string(argument) + ": " + std::to_string(value) + " is out of range");
}

} // namespace

BuildingActionController::BuildingActionController(
    engine::SignalBus &signalBus, IBuildingsController &buildingsController, ITargetCameraController &targetCamera,
    PoolController &poolController, IUpgradeBuildingController &upgradeBuildingController,
    ICameraHighlightController &cameraHighlightController, GameConfig &gameConfig, IInputProvider &inputProvider,
    IBuildTriggerZoneAddedReactiveSystem &buildTriggerZones, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _buildingsController(buildingsController), _targetCamera(targetCamera),
      _poolController(poolController), _upgradeBuildingController(upgradeBuildingController),
      _cameraHighlightController(cameraHighlightController), _gameConfig(gameConfig), _inputProvider(inputProvider),
      _buildTriggerZones(buildTriggerZones), _scheduler(scheduler) {}

BuildingActionController::~BuildingActionController() {
    Dispose();
}

void BuildingActionController::Initialize() {
    // The flag is set once and not cleared here. Buildings unlocked or prepared before the signal
    // are dropped, not queued for later.
    _signalBus.GetStream<SignalLevelStart>().Subscribe([this] { _isLevelStart = true; }).AddTo(_disposable);
    _buildingsController.OnBuildingUnlock()
        .Subscribe([this](BuildingView *building) { OnBuildingUnlock(building); })
        .AddTo(_disposable);
    _buildingsController.OnBuildingBuildPrepare()
        .Subscribe([this](BuildingView *building) { OnBuildingBuildPrepare(building); })
        .AddTo(_disposable);
}

void BuildingActionController::Dispose() {
    _disposable.Dispose();
    // Ending the subscriptions stops new work only. Waits already scheduled capture this object,
    // so they have to be cancelled as well.
    _cameraFreeDisposable.Cancel();
    for (engine::CallHandle &delay : _delays)
        delay.Cancel();
    _delays.clear();
}

void BuildingActionController::AfterDelay(BuildingView &building, float seconds,
                                          std::function<void(BuildingView *)> callback) {
    // Finished handles are removed on each new delay; otherwise the list would grow until Dispose.
    std::erase_if(_delays, [](const engine::CallHandle &delay) { return !delay.IsActive(); });
    engine::ObjectRef<BuildingView> ref = &building;
    // The callback runs even when the building is gone, and then gets null, so a caller can still
    // finish its own clean-up. Unscaled time keeps the delay independent of the game's time scale.
    _delays.push_back(_scheduler.Delay(seconds, engine::TimeKind::Unscaled,
                                       [ref, callback = std::move(callback)] { callback(ref.Get()); }));
}

// --- Subscriptions ---

void BuildingActionController::OnBuildingUnlock(BuildingView *building) {
    if (!_isLevelStart || building == nullptr)
        return;
    OcBuildTrigger *trigger = BuildTriggerOf(*building);
    if (trigger == nullptr || trigger->UnlockAction() == EBuildingUnlockAction::None)
        return;
    AfterDelay(*building, trigger->ActionUnlockDelay(), [this](BuildingView *alive) {
        if (alive != nullptr)
            UnlockAction(*alive);
    });
}

void BuildingActionController::OnBuildingBuildPrepare(BuildingView *building) {
    if (!_isLevelStart || building == nullptr)
        return;
    OcBuildTrigger *trigger = BuildTriggerOf(*building);
    if (trigger == nullptr || trigger->BuildAction() == EBuildingBuildAction::None)
        return;
    AfterDelay(*building, trigger->ActionBuildDelay(), [this](BuildingView *alive) {
        if (alive != nullptr)
            BuildAction(*alive);
    });
}

void BuildingActionController::UnlockAction(BuildingView &building) {
    OcBuildTrigger *trigger = BuildTriggerOf(building);
    const EBuildingUnlockAction action = trigger != nullptr ? trigger->UnlockAction() : EBuildingUnlockAction::None;
    if (action == EBuildingUnlockAction::None)
        return;
    // No unlock action has a presentation yet.
    throw OutOfRange("unlockAction", static_cast<int>(action));
}

void BuildingActionController::BuildAction(BuildingView &building) {
    // Read again because the trigger may have gone during the delay, which then counts as None.
    OcBuildTrigger *trigger = BuildTriggerOf(building);
    const EBuildingBuildAction action = trigger != nullptr ? trigger->BuildAction() : EBuildingBuildAction::None;
    // The wait for the camera can last many frames, so the actions hold a ref and not the building
    // itself.
    engine::ObjectRef<BuildingView> ref = &building;
    switch (action) {
    case EBuildingBuildAction::None:
        return;
    case EBuildingBuildAction::CameraTargetOutIn:
        WaitFreeCamera([this, ref] {
            if (BuildingView *alive = ref.Get())
                CameraTargetOutIn(*alive);
        });
        return;
    case EBuildingBuildAction::CastleExpand:
        WaitFreeCamera([this, ref] {
            if (BuildingView *alive = ref.Get())
                CastleExpand(*alive);
        });
        return;
    }
    // Each case above returns, so this is reached only by a value without a case, such as a newly
    // added action.
    throw OutOfRange("buildAction", static_cast<int>(action));
}

void BuildingActionController::WaitFreeCamera(std::function<void()> action) {
    // With a free camera the action runs at once, inside this call. Otherwise the camera is polled
    // on each update.
    if (!_targetCamera.IsBlockFollowToLeader()) {
        action();
        return;
    }
    // One wait is kept at a time: a newer action replaces the one still waiting, which then does
    // not run.
    _cameraFreeDisposable.Cancel();
    _cameraFreeDisposable = _scheduler.EveryUpdate([this, action = std::move(action)] {
        if (_targetCamera.IsBlockFollowToLeader())
            return;
        // Stopped before the action runs, so the action is started once and a new wait that it may
        // begin is not cancelled from here.
        _cameraFreeDisposable.Cancel();
        action();
    });
}

// --- CameraTargetOutIn ---

void BuildingActionController::CameraTargetOutIn(BuildingView &building) {
    // The target is checked before anything is blocked, so a building without one leaves the
    // camera, the input and the unlocks untouched.
    OcBuildTrigger *trigger = BuildTriggerOf(building);
    engine::Transform *target = trigger != nullptr ? trigger->BuildActionCameraTarget() : nullptr;
    if (target == nullptr)
        return; // stays prepared: the next load builds it
    _buildingsController.SetBlockUnlockBuilding(true);
    _targetCamera.BlockFollowToLeader(true);
    _inputProvider.SetMoveBlocked(true);
    _targetCamera.CameraOut();
    engine::ObjectRef<BuildingView> ref = &building;
    // The flight takes time, so the building and its trigger are looked up again on arrival. Each
    // branch of this callback leads to ReturnFromTarget, directly or through RiseAtTarget, unless
    // Dispose cancels a delay on the way. A new branch has to do the same, or the camera stays at
    // the target.
    _targetCamera.MoveToBySpeed(target->Position(), _gameConfig.SpeedMoveToUnlock(), [this, ref] {
        BuildingView *alive = ref.Get();
        if (alive == nullptr) {
            ReturnFromTarget();
            return;
        }
        OcBuildTrigger *arrived = BuildTriggerOf(*alive);
        engine::Animator *animator = arrived != nullptr ? arrived->AnimatorBuildActionCamera() : nullptr;
        if (animator == nullptr) {
            RiseAtTarget(*alive);
            return;
        }
        // Nothing here listens for the end of the animation; the clip length stands in for it. A
        // length of 1.5 builds after 1.5 seconds, and a length of 0 builds at once.
        const float length = AnimationHelperStatic::GetAnimationDuration(animator, kUnlockClipName);
        animator->SetTrigger(kTriggerUnlock);
        if (length > 0.0f)
            AfterDelay(*alive, length, [this](BuildingView *risen) {
                // A building gone meanwhile still brings the camera back.
                if (risen != nullptr)
                    RiseAtTarget(*risen);
                else
                    ReturnFromTarget();
            });
        else
            RiseAtTarget(*alive);
    });
}

void BuildingActionController::RiseAtTarget(BuildingView &building) {
    // Without an entity nothing is built, yet the camera's return is still scheduled below.
    GameEntity *entity = building.Entity();
    if (entity != nullptr)
        _buildTriggerZones.Build(*entity, false);
    OcBuildTrigger *trigger = BuildTriggerOf(building);
    if (trigger != nullptr && trigger->FxBuildActionCamera() != nullptr) {
        // The effect goes to its own root if one is set, else to the trigger's transform. With
        // neither it stays where the pool put it.
        engine::Transform *root = trigger->RootFxBuildActionCamera();
        if (root == nullptr && trigger->HasGameObject())
            root = &trigger->GetTransform();
        engine::SceneObject *effect =
            _poolController.Spawn(trigger->FxBuildActionCamera(), _poolController.PoolRoot(), kFxBuildLifetime);
        if (effect != nullptr && root != nullptr)
            effect->GetTransform().SetPosition(root->Position());
    }
    // The building argument is ignored on purpose: the camera has to come back whether or not the
    // building still exists.
    AfterDelay(building, _gameConfig.DelayMoveToBuild(), [this](BuildingView *) { ReturnFromTarget(); });
}

void BuildingActionController::ReturnFromTarget() {
    _targetCamera.CameraIn();
    if (!_buildingsController.GetBlockedUnlockBuilding().empty()) {
        // The release comes before the HasMoveProcess check because it is what may start the
        // visits. Checked earlier, they would be missed and the camera would be sent to the player
        // at the same time.
        _buildingsController.UnlockBlockedBuildings();
        // Released buildings with a build zone started a run of visits that
        // flies back; without one the camera comes back here.
        if (!_cameraHighlightController.HasMoveProcess())
            _cameraHighlightController.MoveCameraToMainPlayer();
        return;
    }
    // With nothing held, the order is reversed: the camera goes back first, and the release in the
    // callback covers buildings held during that flight.
    _cameraHighlightController.MoveCameraToMainPlayer([this] { _buildingsController.UnlockBlockedBuildings(); });
}

// --- CastleExpand ---

void BuildingActionController::CastleExpand(BuildingView &building) {
    GameEntity *entity = building.Entity();
    if (entity == nullptr)
        return;
    // Unlocks stay blocked from here until complete runs, so a return added after this line would
    // leave them blocked.
    _buildingsController.SetBlockUnlockBuilding(true);
    if (LevelView *look = building.LevelView()) {
        // The flag goes up before SetLevel and stays up until show lowers it, just ahead of
        // ShowLevels.
        look->ShouldApplyForFirstElement = true;
        look->SetLevel(1);
    }
    _buildTriggerZones.ShowAnimation(*entity, false);
    engine::ObjectRef<BuildingView> ref = &building;
    // The effect call at the end receives show and decides when it runs, so the building is looked
    // up again and a missing one is skipped.
    auto show = [this, ref] {
        BuildingView *alive = ref.Get();
        if (alive == nullptr)
            return;
        if (LevelView *look = alive->LevelView()) {
            look->ShouldApplyForFirstElement = false;
            look->ShowLevels();
        }
        if (GameEntity *built = alive->Entity())
            _buildTriggerZones.Build(*built, true);
    };
    // Uses no building, so the block is lifted even if the building has gone. It is lifted before
    // the held buildings are released, so the release runs with the block already off.
    auto complete = [this] {
        _buildingsController.SetBlockUnlockBuilding(false);
        _buildingsController.UnlockBlockedBuildings();
    };
    _upgradeBuildingController.ShowUpgradeFxCastleExpandCamera(*entity, complete, show);
}

} // namespace game
