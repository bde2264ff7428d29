/*
 * Turns a paid upgrade into a higher building level and presents it. LevelUp blocks unlocks, sends
 * feedback, analytics and a hint, and starts the presentation with a completion that lifts the
 * block again. A castle expansion hands that completion through a pause, a camera flight, wall
 * effects and the flight back, so each early exit on the way has to run it or pass it on.
 * Buildings whose upgrade became available are listed while unlocks are blocked and queued as
 * camera visits afterwards. Entities and views are looked up again after each wait, because they
 * may have gone.
 */
#include "game/buildings/upgrades/UpgradeBuildingController.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/ICharactersController.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/hud/UiHintsViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace game {
namespace {

constexpr const char *kOwner = "UpgradeBuildingController";

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

OcUpgradeTrigger *UpgradeTriggerOf(GameEntity &entity) {
    return entity.hasUpgradeTrigger() ? entity.upgradeTrigger().Data.Get() : nullptr;
}

std::string NameOf(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    return view != nullptr ? view->GameObject()->Name() : std::string("an entity without a building view");
}

std::string IdOf(const BuildingView &view) {
    return view.BuildingData() != nullptr ? view.BuildingData()->Id() : std::string();
}

// The completions are optional, and calling an empty std::function would throw.
void Run(const std::function<void()> &action) {
    if (action)
        action();
}

} // namespace

UpgradeBuildingController::UpgradeBuildingController(
    engine::SignalBus &signalBus, GameConfig &gameConfig, IBuildingsController &buildingsController,
    IGameDataController &gameDataController, UiHintsViewPresenter *uiHintsViewPresenter,
    ICameraHighlightController &cameraHighlightController, ICharactersController &charactersController,
    PoolController &poolController, ITargetCameraController &targetCamera, IInputProvider &inputProvider,
    engine::TweenRunner &tweens, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _gameConfig(gameConfig), _buildingsController(buildingsController),
      _gameDataController(gameDataController), _uiHintsViewPresenter(uiHintsViewPresenter),
      _cameraHighlightController(cameraHighlightController), _charactersController(charactersController),
      _poolController(poolController), _targetCamera(targetCamera), _inputProvider(inputProvider), _tweens(tweens),
      _scheduler(scheduler) {}

// Pending waits and the effect timeline hold callbacks that use this object, so they have to be
// stopped before its members are destroyed.
UpgradeBuildingController::~UpgradeBuildingController() {
    Dispose();
}

// Signals without an entity are dropped. An available upgrade goes on to the highlight only if the
// building's trigger asks for it.
void UpgradeBuildingController::Initialize() {
    _signalBus.GetStream<SignalStartBuildingUpgrade>()
        .Subscribe([this](const SignalStartBuildingUpgrade &signal) {
            if (signal.Entity != nullptr)
                LevelUp(*signal.Entity);
        })
        .AddTo(_disposable);
    _signalBus.GetStream<SignalUpgradeAvailable>()
        .Subscribe([this](const SignalUpgradeAvailable &signal) {
            if (signal.Entity == nullptr)
                return;
            OcUpgradeTrigger *trigger = UpgradeTriggerOf(*signal.Entity);
            if (trigger != nullptr && trigger->ShouldHighlightWhenUpgradeAvailable())
                HighlightWhenUpgradeAvailable(*signal.Entity);
        })
        .AddTo(_disposable);
}

void UpgradeBuildingController::Dispose() {
    _disposable.Dispose();
    for (engine::CallHandle &wait : _waits)
        wait.Cancel();
    _waits.clear();
    // Finds the timeline of ShowWallEffects, which names this object as its target.
    _tweens.KillAll(this, false);
}

// Handles that have finished are removed before the new one is stored, so the list doesn't grow
// with each presentation.
void UpgradeBuildingController::Wait(engine::CallHandle wait) {
    std::erase_if(_waits, [](const engine::CallHandle &done) { return !done.IsActive(); });
    _waits.push_back(std::move(wait));
}

// --- Level-up ---

void UpgradeBuildingController::LevelUp(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    if (view == nullptr) {
        engine::Log::Error(kOwner, "a level-up for an entity without a building view is ignored");
        return;
    }
    OcUpgradeTrigger *trigger = UpgradeTriggerOf(entity);
    if (trigger == nullptr)
        engine::Log::ErrorF(kOwner, "{0} has no upgrade trigger: its level rises without a presentation",
                            NameOf(entity));
    // With no trigger or no action, the presentation won't raise the level, so it happens here.
    // ShowCastleExpand raises it itself, and doing both would raise it twice.
    const bool isRaisedNow = trigger == nullptr || trigger->UpgradeAction() == EBuildingUpgradeAction::None;
    // Has to be read before Upgrade runs. A building at level 2 then gives 3, whether its level
    // rises here or later in the presentation.
    const int32_t reachedLevel = view->Level() + 1;

    // Set before the level can rise, so that unlocks wait for the presentation. CompleteLevelUp
    // lifts it, which is why each path below must end there.
    _buildingsController.SetBlockUnlockBuilding(true);
    if (isRaisedNow)
        view->Upgrade(0);
    _signalBus.Fire(SignalPlayFeedback{view->FeedbackUpgrade()});
    SendUpgradeAnalytics(*view, reachedLevel);
    ShowUpgradeHint(*view);

    // The completion may run many frames later, so it keeps a reference it can check and not the
    // entity itself.
    engine::EntityRef<GameEntity> ref = &entity;
    auto complete = [this, ref] { CompleteLevelUp(ref); };
    if (trigger == nullptr) {
        complete();
        return;
    }
    // For an action without a case, ShowUpgradeFx throws before it raises the level or runs the
    // completion. The handler can therefore do both without repeating either.
    try {
        ShowUpgradeFx(entity, complete);
    } catch (const std::out_of_range &error) {
        // Bad content: the payment is made, so the level still rises.
        engine::Log::ErrorF(kOwner, "{0}: {1}; upgraded without a presentation", NameOf(entity), error.what());
        view->Upgrade(0);
        complete();
    }
}

// The two events count differently: for a building "x" that reaches level 3, the first carries
// "x_upgrade_2" and the second "Upgrade x to level 3".
void UpgradeBuildingController::SendUpgradeAnalytics(const BuildingView &view, int32_t reachedLevel) {
    const std::string id = IdOf(view);
    std::shared_ptr<GameDataVo> gameData = _gameDataController.CurrentGameData();
    if (gameData != nullptr && gameData->MissionAnalyticsData != nullptr) {
        auto &upgrades = gameData->MissionAnalyticsData->BuildingsUpgrade;
        // The list may not exist yet, so the first upgrade recorded creates it.
        if (upgrades == nullptr)
            upgrades = std::make_shared<std::vector<std::string>>();
        upgrades->push_back(id);
    }
    SignalAnalyticsCustomSend improved;
    improved.EventName = "castle_improved";
    improved.EventData = EventData{{"building_name", id + "_upgrade_" + std::to_string(reachedLevel - 1)}};
    _signalBus.Fire(improved);

    int32_t levelPlayerVirtual = 0;
    // The counter rises before it is sent, so the event carries the new value: 4 becomes 5 and 5
    // is sent. Without game data the event still goes out, with 0.
    if (gameData != nullptr)
        levelPlayerVirtual = ++gameData->LevelPlayerVirtual;
    SignalAnalyticsCustomSend advance;
    advance.EventName = "level_complete_advance";
    advance.EventData = EventData{{"tag", EventValue::Enum("Upgrade", 1)},
                                  {"level_player_virtual", levelPlayerVirtual},
                                  {"extra", "Upgrade " + id + " to level " + std::to_string(reachedLevel)}};
    _signalBus.Fire(advance);
}

// The presenter may be null, and the hint is then left out, as it is for a building without
// upgrade data or with an empty description.
void UpgradeBuildingController::ShowUpgradeHint(const BuildingView &view) {
    if (view.UpgradeData() == nullptr || _uiHintsViewPresenter == nullptr)
        return;
    const std::string description = view.GetDescriptionLocalize();
    if (!description.empty())
        _uiHintsViewPresenter->ShowUpgradeBuilding(description);
}

// The block is lifted first, and this happens even if the entity has gone, since otherwise other
// buildings would stay locked. Only the signal needs a living view.
void UpgradeBuildingController::CompleteLevelUp(const engine::EntityRef<GameEntity> &entity) {
    _buildingsController.SetBlockUnlockBuilding(false);
    _buildingsController.UnlockBlockedBuildings();
    if (GameEntity *alive = entity.Get()) {
        if (BuildingView *view = ViewOf(*alive))
            _signalBus.Fire(SignalBuildingUpgrade{view});
    }
    // Upgrades that became available during the presentation were only listed, and this call
    // queues their visits.
    HighlightWaitingBuildings();
}

// --- Presentations ---

void UpgradeBuildingController::ShowUpgradeFx(GameEntity &entity, std::function<void()> complete) {
    OcUpgradeTrigger *trigger = UpgradeTriggerOf(entity);
    const EBuildingUpgradeAction action = trigger != nullptr ? trigger->UpgradeAction() : EBuildingUpgradeAction::None;
    switch (action) {
    case EBuildingUpgradeAction::None:
        Run(complete);
        return;
    case EBuildingUpgradeAction::CastleExpand:
        ShowCastleExpand(entity, std::move(complete));
        return;
    }
    // Reached by a value that matches no case. The completion hasn't run at this point, so a
    // caller that catches this must run it, as LevelUp does.
    throw std::out_of_range("upgradeAction: " + std::to_string(static_cast<int>(action)) + " is out of range");
}

void UpgradeBuildingController::ShowCastleExpand(GameEntity &entity, std::function<void()> complete) {
    BuildingView *view = ViewOf(entity);
    // With no view there is nothing to raise or show, but the completion still has to run.
    if (view == nullptr) {
        Run(complete);
        return;
    }
    if (LevelView *look = view->LevelView())
        look->ShouldApplyForFirstElement = true;
    // The level rises now, before the camera leaves, while the new look waits for show. The flag
    // covers that span: it is set before this call and cleared in show just before ShowLevels.
    view->Upgrade(0);
    engine::ObjectRef<BuildingView> viewRef = view;
    auto show = [this, viewRef] {
        BuildingView *shown = viewRef.Get();
        // The building may have gone during the flight. Only its new look is skipped then, and the
        // camera sequence goes on to its end.
        if (shown == nullptr)
            return;
        if (LevelView *look = shown->LevelView()) {
            look->ShouldApplyForFirstElement = false;
            look->ShowLevels();
        }
        shown->ShowUpgradeAnimation();
        // In a level-up the block is still set at this moment, and CompleteLevelUp follows with
        // UnlockBlockedBuildings once it is lifted.
        _buildingsController.CheckUnlockBuildings();
    };
    ShowUpgradeFxCastleExpandCamera(entity, std::move(complete), show);
}

void UpgradeBuildingController::ShowUpgradeFxCastleExpandCamera(GameEntity &entity, std::function<void()> complete,
                                                                std::function<void()> show) {
    OcUpgradeTrigger *trigger = UpgradeTriggerOf(entity);
    const float delay = trigger != nullptr ? trigger->DelayBeforeStart() : 0.0f;
    engine::EntityRef<GameEntity> ref = &entity;
    // Nothing is blocked during this pause, so the leader can still move until the camera sets
    // off.
    Wait(_scheduler.Delay(delay, engine::TimeKind::Scaled, [this, ref, complete, show] {
        GameEntity *alive = ref.Get();
        if (alive == nullptr) {
            // The completion still runs: it releases what the presentation holds.
            Run(complete);
            return;
        }
        // The trigger is fetched again, because the one that gave the delay may have gone during
        // the pause.
        OcUpgradeTrigger *current = UpgradeTriggerOf(*alive);
        engine::SceneObject *target = current != nullptr ? current->VfxCameraTarget() : nullptr;
        // Without a target there is no flight: the new look and the completion follow at once, in
        // the same order as with the camera.
        if (target == nullptr) {
            engine::Log::Error(kOwner, "vfxCameraTarget is NULL " + NameOf(*alive));
            Run(show);
            Run(complete);
            return;
        }
        // Both blocks are set only after the early exits above. From here on each branch leads to
        // FlyBackFromCastle, which releases them, and a new branch must do the same.
        _targetCamera.BlockFollowToLeader(true);
        _inputProvider.SetMoveBlocked(true);
        _targetCamera.MoveToBySpeed(target->GetTransform().Position(), _gameConfig.SpeedMoveToUnlock());
        // The move and the zoom start together, but only the end of CameraOut triggers the new
        // look. The move has no callback of its own.
        _targetCamera.CameraOut([this, ref, complete, show] {
            Run(show);
            GameEntity *shown = ref.Get();
            if (shown == nullptr) {
                FlyBackFromCastle(ref, complete);
                return;
            }
            ShowWallEffects(*shown, [this, ref, complete] { FlyBackFromCastle(ref, complete); });
        });
    }));
}

// Also takes a reference whose entity has gone: the pause is then 0 and the camera still returns.
void UpgradeBuildingController::FlyBackFromCastle(const engine::EntityRef<GameEntity> &entity,
                                                  std::function<void()> complete) {
    GameEntity *alive = entity.Get();
    OcUpgradeTrigger *trigger = alive != nullptr ? UpgradeTriggerOf(*alive) : nullptr;
    const float delay = trigger != nullptr ? trigger->DelayBeforeBackCamera() : 0.0f;
    Wait(_scheduler.Delay(delay, engine::TimeKind::Scaled, [this, complete = std::move(complete)] {
        // Follow and joystick are freed before the completion runs, so whatever it starts finds
        // the camera and the leader released. A visit queued there can then set its own blocks
        // without losing them to this release.
        auto arrived = [this, complete] {
            _targetCamera.BlockFollowToLeader(false);
            _inputProvider.SetMoveBlocked(false);
            Run(complete);
        };
        _targetCamera.CameraIn();
        engine::Transform *leader = _charactersController.PlayerMainTransform();
        // With no leader to fly to, the blocks are released at once, as no arrival would ever do
        // it.
        if (leader == nullptr) {
            arrived();
            return;
        }
        // Aims at the leader's position at departure. His joystick stays blocked until the camera
        // arrives, so the player can't steer him away from that point.
        _targetCamera.MoveToBySpeed(leader->Position(), _gameConfig.SpeedMoveToUnlock(), arrived);
    }));
}

void UpgradeBuildingController::ShowWallEffects(GameEntity &entity, std::function<void()> complete) {
    OcUpgradeTrigger *trigger = UpgradeTriggerOf(entity);
    BuildingView *view = ViewOf(entity);
    LevelView *look = view != nullptr ? view->LevelView() : nullptr;
    // The effects need the trigger, its template and the level look. If one is missing they are
    // left out, but the completion runs so that the camera flies back.
    if (trigger == nullptr || trigger->VfxUpgradeSpawnInWall() == nullptr || look == nullptr) {
        engine::Log::Error(kOwner, "vfxUpgradeSpawnInWall is NULL " + NameOf(entity));
        Run(complete);
        return;
    }
    look->SetAnimationTriggerForAllRootInLevels(trigger->TriggerName());
    // The effects appear over time, so each point is kept as a reference that is checked when its
    // turn comes.
    std::vector<engine::ObjectRef<engine::Transform>> points;
    for (engine::Transform *point :
         look->GetAllChildByNameInCurrentLevel(trigger->FxSpawnPointName(), &look->GetTransform()))
        points.emplace_back(point);

    const engine::Template *effect = trigger->VfxUpgradeSpawnInWall();
    const float duration = trigger->DurationVfxUpgrade();
    const float lifetime = trigger->VfxLifetime();
    // Without points there is no timeline and no division by zero, but the wait at the end still
    // applies.
    if (!points.empty()) {
        engine::Sequence timeline = _tweens.NewSequence();
        // Spreads the spawns evenly from the start: a duration of 2 with 4 points gives a step of
        // 0.5 and spawns at 0, 0.5, 1 and 1.5.
        const float step = duration / static_cast<float>(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            timeline.InsertCallback(step * static_cast<float>(i), [this, effect, lifetime, point = points[i]] {
                engine::Transform *at = point.Get();
                if (at == nullptr)
                    return;
                // The copy is created under the pool's root and not under the point, so it has to
                // be moved to the point's position.
                if (engine::SceneObject *copy = _poolController.Spawn(effect, _poolController.PoolRoot(), lifetime))
                    copy->GetTransform().SetPosition(at->Position());
            });
        }
        // The target lets Dispose stop the timeline, and the tie binds it to the level look's
        // object.
        timeline.SetTarget(this);
        engine::TieTo(timeline, look->GameObject());
    }
    // Waits for the longer of the two times, counted from now: duration 2 and lifetime 3 give 3.
    // It uses unscaled time, unlike the camera pauses before and after it.
    Wait(_scheduler.Delay(std::max(duration, lifetime), engine::TimeKind::Unscaled,
                          [complete = std::move(complete)] { Run(complete); }));
}

// --- Upgrade-available highlight ---

void UpgradeBuildingController::HighlightWhenUpgradeAvailable(GameEntity &entity) {
    auto &list = _shouldHighlightCameraWhenUpgradeAvailableList;
    // A building that signals several times while unlocks are blocked is listed once, so it gets a
    // single visit.
    const bool isListed =
        std::any_of(list.begin(), list.end(), [&entity](const auto &waiting) { return waiting.Get() == &entity; });
    if (!isListed)
        list.emplace_back(&entity);
    // The entry stays in the list until CompleteLevelUp queues it, so no visit starts in the
    // middle of a presentation.
    if (_buildingsController.BlockUnlockBuilding())
        return;
    HighlightWaitingBuildings();
}

void UpgradeBuildingController::HighlightWaitingBuildings() {
    // The list is taken over before the loop, so an upgrade signalled while visits are being
    // queued goes into the emptied member and can't disturb the iteration.
    std::vector<engine::EntityRef<GameEntity>> waiting = std::move(_shouldHighlightCameraWhenUpgradeAvailableList);
    _shouldHighlightCameraWhenUpgradeAvailableList.clear();
    for (const engine::EntityRef<GameEntity> &ref : waiting) {
        GameEntity *entity = ref.Get();
        BuildingView *view = entity != nullptr ? ViewOf(*entity) : nullptr;
        if (view == nullptr)
            continue;
        OcUpgradeTrigger *trigger = UpgradeTriggerOf(*entity);
        engine::ObjectRef<TriggerZone> zone = trigger != nullptr ? trigger->UpgradeTriggerZone() : nullptr;
        // The zone stays hidden until the camera reaches the building, where the arrival action
        // shows it together with the effect.
        if (TriggerZone *hidden = zone.Get())
            hidden->GameObject().SetActive(false);
        // Shared, because the arrival and return actions are separate objects and the second must
        // see what the first has set.
        auto isShown = std::make_shared<bool>(false);
        auto onArrival = [this, ref, zone, isShown](BuildingView &) {
            *isShown = true;
            if (TriggerZone *shown = zone.Get())
                shown->GameObject().SetActive(true);
            if (GameEntity *alive = ref.Get())
                _cameraHighlightController.SpawnVfxUpgradeAvailable(*alive);
        };
        // A visit the queue did not take (the building already waits there)
        // must not leave the zone switched off.
        auto onReturn = [zone, isShown] {
            // After an arrival the zone has already been shown, and switching it on again could
            // undo a change made since then.
            if (*isShown)
                return;
            if (TriggerZone *shown = zone.Get())
                shown->GameObject().SetActive(true);
        };
        _cameraHighlightController.AddInQueue(*view, onArrival, onReturn);
    }
}

} // namespace game
