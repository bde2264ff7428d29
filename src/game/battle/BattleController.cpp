/*
 * Runs a level from its start signal to its win or loss. Initialize subscribes to the signals that
 * drive everything else: a level start places the transferred army, starts the level timer and
 * plays the camera introduction, which ends in LevelPrepared. Battle results update the saved
 * counters and request a save. On travel levels, losing all soldiers leads through a countdown to
 * TravelLose unless a win comes first. Delays go through Unscaled, so they run on while the game
 * is paused and stop once Dispose lowers the shared alive flag.
 */
#include "game/battle/BattleController.h"

#include "game/battle/IProgressBattleController.h"
#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/battle/barracks/IProductionAdvanceCharacterExecuteSystem.h"
#include "game/battle/formations/SquadFormationBase.h"
#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/ecs/BootstrapInterfaces.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/Mission.h"
#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "sdk/vexolt/Vexolt.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {
namespace {

constexpr const char *kOwner = "BattleController";
constexpr const char *kCloudsOffTrigger = "cloudsOff";
constexpr const char *kCloudsOnClip = "LoadingCloudsCloudsOn";
constexpr const char *kWinBattleMission = "WinBattle_X_Times";
constexpr float kCloudsFovDelay = 1.0f;
constexpr float kIntroductionHold = 1.0f;
// Each step adds one to the level time, so the count is in seconds only while this stays at one.
constexpr float kLevelTimerStep = 1.0f;
// The engine's vector equality: a point this close to the origin is unset.
constexpr float kZeroTolerance = 1.0e-5f;

// The numbers travel with the names in the analytics event, so renumbering an entry changes what
// is sent.
enum class ELevelCompleteAdvanceType : int32_t { Build = 0, Upgrade = 1, IslandComplete = 2 };

// Each axis is compared on its own and the tolerance itself still counts as zero.
bool IsZero(const glm::vec3 &point) {
    return std::fabs(point.x) <= kZeroTolerance && std::fabs(point.y) <= kZeroTolerance &&
           std::fabs(point.z) <= kZeroTolerance;
}

// A view that was not supplied counts as hidden, and so does one under an inactive parent.
bool IsShown(const UiView *view) {
    return view != nullptr && view->GameObject().ActiveInHierarchy();
}

// Level 0 stands for an entity with no building view as well as for a view reference that no
// longer resolves.
int32_t BuildingLevel(const GameEntity &entity) {
    if (!entity.hasBuildingView())
        return 0;
    const BuildingView *view = entity.buildingView().BuildingView.Get();
    return view != nullptr ? view->Level() : 0;
}

// A missing list gives an empty one, which ends up as [] in the JSON text rather than null.
EventValue TextList(const SavedList<std::string> &items) {
    std::vector<EventValue> values;
    if (items != nullptr) {
        for (const std::string &item : *items)
            values.emplace_back(item);
    }
    return EventValue(std::move(values));
}

// One compact JSON object, keys in insertion order.
nlohmann::ordered_json ToJson(const EventValue &value) {
    // The value is probed for one kind after another; a null pointer means it holds something
    // else. What matches none of the four kinds becomes JSON null.
    if (const int32_t *number = value.AsInt())
        return *number;
    if (const std::string *text = value.AsText())
        return *text;
    // An enum goes out as its number without its name: IslandComplete would be written as 2.
    if (const EventEnum *item = value.AsEnum())
        return item->Value;
    if (const std::vector<EventValue> *list = value.AsList()) {
        // Starting from an explicit array keeps an empty list as []; a default JSON value would be
        // null.
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const EventValue &item : *list)
            array.push_back(ToJson(item));
        return array;
    }
    return nullptr;
}

// Two counters and a list come out on one line, as in
// {"death_count":2,"castle_count":1,"buildings":["a","b"]}.
std::string ToJsonText(const EventData &data) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto &[key, value] : data)
        object[key] = ToJson(value);
    return object.dump();
}

// The analytics text of a running mission: its row's.
std::string AnalyticsParams(const Mission &mission) {
    const MissionData *row = mission.MissionData();
    return row != nullptr ? row->GetAnalyticsParams() : std::string();
}

} // namespace

// The references must outlive the controller. The five trailing pointers may be null, and each use
// tests them first. No signal is handled until Initialize has run.
BattleController::BattleController(
    engine::SignalBus &signalBus, ISceneController &sceneController, IGameDataController &gameDataController,
    GameConfig &gameConfig, ITargetCameraController &targetCameraController,
    ICharactersController &charactersController, IBuildingsProvider &buildingsProvider,
    IBuildingsController &buildingsController, IProductionAdvanceCharacterExecuteSystem &productionAdvanceCharacter,
    IProgressBattleController &progressBattleController, IBallistaAddedReactiveSystem &ballistaAddedReactiveSystem,
    IMissionsController &missionsController, IApplicationState &applicationState, IPlayerService &playerService,
    IBootstrap &bootstrap, engine::Time &time, engine::Scheduler &scheduler, engine::TweenRunner &tweens,
    IInputProvider *input, UiLoadingView *loadingView, UiLoadingClouds *loadingClouds,
    UiLevelNumberViewPresenter *levelNumber, IUiCharactersIndicatorViewPresenter *charactersIndicator)
    : _signalBus(signalBus), _sceneController(sceneController), _gameDataController(gameDataController),
      _gameConfig(gameConfig), _targetCameraController(targetCameraController),
      _charactersController(charactersController), _buildingsProvider(buildingsProvider),
      _buildingsController(buildingsController), _productionAdvanceCharacter(productionAdvanceCharacter),
      _progressBattleController(progressBattleController), _ballistaAddedReactiveSystem(ballistaAddedReactiveSystem),
      _missionsController(missionsController), _applicationState(applicationState), _playerService(playerService),
      _bootstrap(bootstrap), _time(time), _scheduler(scheduler),
      _tweens(tweens), _views{input, loadingView, loadingClouds, levelNumber, charactersIndicator} {}

// Covers an owner that never called Dispose: the subscriptions capture this and must not outlast
// it.
BattleController::~BattleController() {
    Dispose();
}

// Every subscription goes into _disposable, which is what lets Dispose detach them together. A
// second call without a Dispose between would make each handler run twice.
void BattleController::Initialize() {
    _signalBus.GetStream<SignalLevelStart>().Subscribe([this] { OnLevelStart(); }).AddTo(_disposable);
    _signalBus.GetStream<SignalLevelComplete>().Subscribe([this] { OnLevelComplete(); }).AddTo(_disposable);
    // One signal carries both outcomes, so two filtered subscriptions split it into a win and a
    // loss handler.
    _signalBus.GetStream<SignalBattleComplete>()
        .Where([](const SignalBattleComplete &signal) { return signal.IsWin; })
        .Subscribe([this] { OnBattleWin(); })
        .AddTo(_disposable);
    _signalBus.GetStream<SignalBattleComplete>()
        .Where([](const SignalBattleComplete &signal) { return !signal.IsWin; })
        .Subscribe([this] { OnBattleLose(); })
        .AddTo(_disposable);
    _signalBus.GetStream<SignalGamePause>()
        .Subscribe([this](const SignalGamePause &signal) { OnGamePause(signal.Pause); })
        .AddTo(_disposable);
    _signalBus.GetStream<SignalPlayersSoldiersOver>().Subscribe([this] { OnPlayersSoldiersOver(); }).AddTo(_disposable);
    _signalBus.GetStream<SignalBuildingDestroyAllEnemies>()
        .Subscribe([this] {
            // The late half of the victory animation: OnBattleWin starts it only when no enemy
            // buildings are left, and otherwise it waits for this signal.
            if (_isBattleWinInTravel)
                _charactersController.StartPlayVictoryAnimationLoopPlayers();
        })
        .AddTo(_disposable);
    _applicationState.OnApplicationPause()
        .Subscribe([this](bool paused) { OnApplicationPause(paused); })
        .AddTo(_disposable);
    _missionsController.OnCurrentMissionChange()
        .Subscribe([this](Mission *mission) { OnMissionChange(mission); })
        .AddTo(_disposable);
    _missionsController.OnCurrentMissionComplete()
        .Subscribe([this](Mission *mission) { OnMissionComplete(mission); })
        .AddTo(_disposable);
}

void BattleController::Dispose() {
    *_isAlive = false;
    // The alive flag is already down here, which stops the delayed calls whose tweens were not
    // kept. The two kept tweens are killed by hand below; the level timer is not linked to the
    // flag.
    _disposable.Clear();
    _ballistaWait.Clear();
    _levelTween.Kill();
    _defeatTimerTween.Kill();
}

// --- Level start ---

void BattleController::OnLevelStart() {
    if (_sceneController.IsTravelLevel())
        CheckArmyTransfer();
    // The timer starts before the transition, so the reported level time includes the clouds and
    // the camera introduction.
    StartLevelTimer();
    if (_sceneController.IsFirstGameInit()) {
        // The flag is cleared a frame later, so whatever else runs during this frame still sees
        // the first start.
        _scheduler.NextFrame([this] { _sceneController.SetIsFirstGameInit(false); });
        Send("level_start_advance", {{"level_player_virtual", Data().LevelPlayerVirtual}});
        sdk::Vexolt::trackApplicationLoaded();
    }
    ShowLevelTransition();
}

void BattleController::CheckArmyTransfer() {
    const SavedList<std::shared_ptr<ArmyTransferVo>> &transfer = Data().ArmyTransfer;
    if (transfer == nullptr)
        return;
    // Spawning may save, and a save may not touch the list; walk a copy.
    const std::vector<std::shared_ptr<ArmyTransferVo>> entries = *transfer;
    // Entries are handled one by one: TransferEntry logs and drops one it cannot place, and the
    // rest still go through.
    for (const std::shared_ptr<ArmyTransferVo> &entry : entries) {
        if (entry != nullptr)
            TransferEntry(*entry);
    }
}

// Building, formation and entity are all looked up before anything is changed, so a rejected entry
// leaves the scene as it was.
void BattleController::TransferEntry(const ArmyTransferVo &entry) {
    const std::string id = entry.BuildingId.value_or("");
    const std::string where = "CheckArmyTransfer error data in level " + _sceneController.GetLastLevelName() + "; ";
    BuildingView *building = _buildingsProvider.GetBuildingViewById(id);
    if (building == nullptr) {
        engine::Log::Error(kOwner, where + "building not found id : " + id);
        return;
    }
    // The index comes from the save file: check it against the building's rows.
    const auto *barracks = building->GetComponent<OcProductionAdvancedCharacter>();
    SquadFormationBase *formation =
        barracks != nullptr ? barracks->GetSquadFormationByIndex(entry.SquadIndex) : nullptr;
    GameEntity *entity = building->Entity();
    // A building without an entity is reported with the same message as an unknown squad index.
    if (formation == nullptr || entity == nullptr) {
        engine::Log::Error(kOwner,
                           where + "squad index " + std::to_string(entry.SquadIndex) + " not found for id : " + id);
        return;
    }
    const std::vector<std::string> characters =
        entry.Characters != nullptr ? *entry.Characters : std::vector<std::string>{};
    // An entry without a character list still activates its formation, with an indicator maximum
    // of 0. With three ids the maximum is 3, set before the first character is produced.
    formation->GameObject().SetActive(true);
    formation->SetMaxCountIndicators(static_cast<int>(characters.size()));
    for (const std::string &characterId : characters)
        _productionAdvanceCharacter.ProduceFromTransferData(*entity, characterId, *formation);
}

// Restarts the count from zero and replaces any running timer. The sequence loops without end and
// ignores the time scale, so a game pause does not hold it; only OnApplicationPause does.
void BattleController::StartLevelTimer() {
    _accumulatedLevelTimeSeconds = 0;
    _levelTween.Kill();
    _levelTween = _tweens.NewSequence();
    _levelTween.AppendInterval(kLevelTimerStep).AppendCallback([this] { ++_accumulatedLevelTimeSeconds; });
    _levelTween.SetLoops(-1).SetIgnoreTimeScale();
}

// Picks one of three entrances: a visible loading view is hidden and the introduction starts at
// once; with neither view visible it starts directly; with clouds they are parted first. Each path
// calls CameraIntroduction exactly once.
void BattleController::ShowLevelTransition() {
    if (IsShown(_views.loadingView)) {
        _views.loadingView->GameObject().SetActive(false);
        CameraIntroduction();
        _sceneController.CheckShowVexoltUI();
        return;
    }
    if (!IsShown(_views.loadingClouds)) {
        CameraIntroduction();
        return;
    }
    UiLoadingClouds *clouds = _views.loadingClouds;
    engine::Animator *animator = clouds->cloudAnimator.Get();
    const bool isTravel = _sceneController.IsTravelLevel();
    // Outside travel levels the camera is set up before the clouds open, and CameraIn follows
    // after kCloudsFovDelay. On a travel level both steps are skipped.
    if (!isTravel)
        _targetCameraController.SetCameraInFov();
    if (animator != nullptr)
        animator->SetTrigger(kCloudsOffTrigger);
    // The clouds may be destroyed before the delay ends, so the callback holds a reference it can
    // test instead of the raw pointer.
    engine::ObjectRef<UiLoadingClouds> cloudsRef(clouds);
    Unscaled(AnimationHelperStatic::GetAnimationDuration(animator, kCloudsOnClip), [cloudsRef] {
        if (UiLoadingClouds *alive = cloudsRef.Get())
            alive->GameObject().SetActive(false);
    });
    // No delay here: the introduction begins while the clouds are still on screen.
    if (isTravel) {
        CameraIntroduction();
        return;
    }
    Unscaled(kCloudsFovDelay, [this] {
        _targetCameraController.CameraIn();
        CameraIntroduction();
    });
}

// Input is hidden at the start and shown again on both ways out, each of which ends in
// LevelPrepared. A new early return would have to do the same, or the level would never become
// ready.
void BattleController::CameraIntroduction() {
    if (_sceneController.IsTravelLevel()) {
        GameDataVo &data = Data();
        // Raised before the save signal below so that the saved data holds the new number.
        ++data.LevelPlayerVirtual;
        Send("LevelStarted", {{"level_num", _sceneController.CurrentLevelIndexForAnalytics()},
                              {"level_name", _sceneController.GetLastLevelName()}});
        _signalBus.Fire(SignalSaveGame{});
    }
    if (_views.input != nullptr)
        _views.input->ShowInput(false);
    // Kept beyond this method: the camera returns to this point after the introduction and again
    // in OnBattleLose before the respawn.
    _spawnPoint = _charactersController.GetPlayerMainSpawnPoint();

    const std::optional<glm::vec3> point = IntroductionPoint();
    // With nothing to show, the camera jumps to the leader, if there is one, and the level is
    // ready without any delay.
    if (!point) {
        if (_views.input != nullptr)
            _views.input->ShowInput(true);
        if (const engine::Transform *leader = _charactersController.PlayerMainTransform())
            _targetCameraController.SetPositionTo(leader->Position());
        LevelPrepared();
        return;
    }
    // Following stays blocked through the one-second hold and the move back. It is released only
    // in the move's callback, together with input, so the three must stay in step.
    _targetCameraController.BlockFollowToLeader(true);
    _targetCameraController.SetPositionTo(*point);
    Unscaled(kIntroductionHold, [this] {
        _targetCameraController.MoveToBySpeed(_spawnPoint, _gameConfig.SpeedMoveToRespawn(), [this] {
            _targetCameraController.BlockFollowToLeader(false);
            if (_views.input != nullptr)
                _views.input->ShowInput(true);
            LevelPrepared();
        });
    });
}

// The open island's target comes first and the castle is the fallback.
std::optional<glm::vec3> BattleController::IntroductionPoint() {
    std::optional<glm::vec3> point;
    if (const OcOpenIsland *island = _buildingsProvider.GetActiveOpenIsland()) {
        if (const engine::SceneObject *target = island->GetOpenIslandCameraTargetPoint())
            point = target->GetTransform().Position();
    }
    if (!point) {
        if (const BuildingView *castle = _buildingsController.GetBuildingById("Castle"))
            point = castle->GetTransform().Position();
    }
    // The zero test runs after both lookups, so an island target at the origin means no
    // introduction; the castle is not tried in its place.
    if (point && IsZero(*point))
        point.reset();
    return point;
}

void BattleController::LevelPrepared() {
    // Observers see the level as not yet ready while the signal runs.
    _signalBus.Fire(SignalLevelPrepareComplete{});
    _isLevelPrepareComplete = true;
}

// --- End of a battle and of the level ---

void BattleController::OnBattleWin() {
    // The counters change before BattleComplete asks for a save, so the win is part of it.
    GameDataVo &data = Data();
    if (data.MissionAnalyticsData != nullptr)
        ++data.MissionAnalyticsData->CastleCount;
    if (_sceneController.IsTravelLevel()) {
        _isBattleWinInTravel = true;
        // The win counts towards the mission only if the saved mission progress is of the
        // battle-winning type.
        if (data.MissionProgress != nullptr && data.MissionProgress->MissionType == kWinBattleMission)
            ++data.MissionBattleWinCount;
        // The caption's countdown runs on to zero by itself.
        _defeatTimerTween.Kill();
        // Without this a ballista attack still in flight would keep its subscription past the win.
        _ballistaWait.Clear();
        if (_buildingsController.LeftEnemyBuildings() == 0)
            _charactersController.StartPlayVictoryAnimationLoopPlayers();
    }
    BattleComplete();
}

// The save is requested at once, while the return takes three steps: the respawn delay, the
// camera's move to the spawn point, then the respawn itself. The interstitial signal comes last,
// after the character is back.
void BattleController::OnBattleLose() {
    GameDataVo &data = Data();
    if (data.MissionAnalyticsData != nullptr)
        ++data.MissionAnalyticsData->HeroDeathCount;
    BattleComplete();
    Unscaled(_gameConfig.RespawnMainPlayerDelay(), [this] {
        _targetCameraController.MoveToBySpeed(_spawnPoint, _gameConfig.SpeedMoveToRespawn(), [this] {
            _charactersController.RespawnMainCharacter();
            _signalBus.Fire(SignalShowInterstitial{kDeathPlacement});
        });
    });
}

// The flag is set before the signal, so handlers of the save already see the battle as over.
void BattleController::BattleComplete() {
    _isBattleComplete = true;
    _signalBus.Fire(SignalSaveGame{});
}

void BattleController::OnLevelComplete() {
    // Killing the sequence stops the ticking but leaves the seconds in place for the event below.
    _levelTween.Kill();
    const int32_t levelNum = _sceneController.CurrentLevelIndexForAnalytics();
    Send("level_complete", {{"level_num", levelNum}, {"time_spent", _accumulatedLevelTimeSeconds}});
    // Other levels send just the first event; hiding the indicator and the two further events
    // belong to travel levels.
    if (!_sceneController.IsTravelLevel())
        return;
    if (_views.charactersIndicator != nullptr)
        _views.charactersIndicator->Hide();
    const std::string scene = _sceneController.GetLastLevelName();
    Send("LevelComplete", {{"level_num", levelNum}, {"level_name", scene}});
    Send("level_complete_advance",
         {{"tag", EventValue::Enum("IslandComplete", static_cast<int32_t>(ELevelCompleteAdvanceType::IslandComplete))},
          {"level_player_virtual", Data().LevelPlayerVirtual},
          {"extra", "Level complete:" + scene}});
}

// A time scale of 0 stops scaled time only. The level timer, the defeat countdown and the other
// Unscaled delays keep running through a game pause.
void BattleController::OnGamePause(bool pause) {
    _bootstrap.Pause(pause);
    _time.SetTimeScale(pause ? 0.0f : 1.0f);
}

// Pauses the sequence instead of killing it, so after 40 counted seconds the timer goes on from
// 40.
void BattleController::OnApplicationPause(bool paused) {
    if (paused)
        _levelTween.Pause();
    else
        _levelTween.Play();
}

// Ends the ticking only; the counted seconds stay until StartLevelTimer sets them to zero.
void BattleController::LevelTimerReset() {
    _levelTween.Kill();
}

void BattleController::SaveCompleteLevelStarsCount() {
    GameDataVo &data = Data();
    // The saved data may have no table yet, so it is made on first use. The save signal comes
    // after the star count is stored.
    if (data.CompleteLevelStarsCount == nullptr)
        data.CompleteLevelStarsCount = NewTable<int32_t, int32_t>();
    data.CompleteLevelStarsCount->Set(_sceneController.CurrentLevelIndex(),
                                      _progressBattleController.GetCurrentStarsCount());
    _signalBus.Fire(SignalSaveGame{});
}

// --- Defeat countdown ---

void BattleController::OnPlayersSoldiersOver() {
    GameDataVo &data = Data();
    // Counted on every kind of level, before the test below that ends the method outside travel.
    if (data.MissionAnalyticsData != nullptr)
        ++data.MissionAnalyticsData->DeathCount;
    // A won island ends in a win, whatever is lost afterwards.
    if (!_sceneController.IsTravelLevel() || _isBattleWinInTravel)
        return;
    // A running ballista attack may still win the battle, so the countdown waits for its end.
    if (!_ballistaAddedReactiveSystem.IsInAttackProcess()) {
        StartDefeatTimer();
        return;
    }
    // The signal can come again during the same attack; one pending subscription is enough.
    if (_ballistaWait.Count() > 0)
        return;
    _ballistaAddedReactiveSystem.OnAttackComplete()
        .Subscribe([this] {
            // Dropping the subscription makes the wait one-shot and lets a later loss subscribe
            // anew. The win is tested again because it may have come during the attack.
            _ballistaWait.Clear();
            if (!_isBattleWinInTravel)
                StartDefeatTimer();
        })
        .AddTo(_ballistaWait);
}

// A countdown already running is left alone. With a delay of 10 seconds, a second call at second 4
// changes nothing and the loss still comes at 10.
void BattleController::StartDefeatTimer() {
    if (_defeatTimerTween.IsActive())
        return;
    const float delay = _gameConfig.DefeatTravelDelayTime();
    // The caption and the tween get the same delay, which keeps the shown time in line with the
    // real end.
    if (_views.levelNumber != nullptr)
        _views.levelNumber->ShowDefeatTimer(delay);
    _defeatTimerTween = Unscaled(delay, [this] { TravelLose(); });
}

// Reached only when the countdown runs out. Observers hear of the loss first, before the caption
// is hidden and the events are sent.
void BattleController::TravelLose() {
    _onTravelLose.OnNext(engine::Unit{});
    if (_views.levelNumber != nullptr)
        _views.levelNumber->HideDefeatTimer();
    SendFailEvents();
}

// The first event depends on whether missions are enabled; the LevelFailed event is sent in either
// case.
void BattleController::SendFailEvents() {
    GameDataVo &data = Data();
    const int32_t levelNum = _sceneController.CurrentLevelIndexForAnalytics();
    const std::string scene = _sceneController.GetLastLevelName();
    if (!_gameConfig.MissionsEnabled()) {
        Send("fail_advanced", {{"level_player_virtual", data.LevelPlayerVirtual}, {"extra", "Failed " + scene}});
    } else {
        const MissionsData *table = _gameConfig.GetMissionsData();
        const MissionData *row = nullptr;
        // The lookup fills row through its last argument. Without a table or a row the mission
        // event is left out.
        if (table != nullptr && _missionsController.HasMissionData(table->MissionsDatas, data.MissionIndex, row) &&
            row != nullptr) {
            Send("fail_advanced", {{"mission_type", row->GetAnalyticsParams()},
                                   {"mission_number", data.MissionIndex + 1},
                                   {"level_num", levelNum}});
        }
    }
    Send("LevelFailed", {{"level_num", levelNum}, {"level_name", scene}, {"cause", kFailCause}});
}

// --- Mission analytics ---

EventData BattleController::MissionEvent(const Mission *mission) const {
    // These three fields are shared by the mission events. A null mission gives an empty type
    // instead of dropping the field.
    return {{"mission_type", mission != nullptr ? AnalyticsParams(*mission) : std::string()},
            {"mission_number", Data().MissionIndex + 1},
            {"level_num", _sceneController.CurrentLevelIndexForAnalytics()}};
}

void BattleController::OnMissionChange(const Mission *mission) {
    Send("mission_started", MissionEvent(mission));
}

void BattleController::OnMissionComplete(const Mission *mission) {
    EventData data = MissionEvent(mission);
    // The parameters must be refilled before they are turned into text, since the member still
    // holds those of the previous mission. They travel as one JSON string inside a single field.
    FillMissionCompleteAnalyticsParams();
    data.Set("mission_params", ToJsonText(_missionCompleteAnalyticsParams));
    Send("mission_Failed", std::move(data));
}

void BattleController::FillMissionCompleteAnalyticsParams() {
    EventData &params = _missionCompleteAnalyticsParams;
    // Starting from empty keeps out buildings and leader levels recorded for an earlier mission.
    params = EventData();
    for (const BuildingData *definition : _gameConfig.AnalyticsBuildingsForLevelComplete()) {
        if (definition == nullptr)
            continue;
        // A building with no entity gets no key at all, while one whose view is missing is
        // reported as level 0.
        if (const GameEntity *building = _buildingsProvider.GetBuildingEntityByBuildingDataId(definition->Id()))
            params.Set(definition->Id(), BuildingLevel(*building));
    }
    // The leader is gone while he respawns: his levels are left out then.
    if (const CharacterView *leader = _charactersController.PlayerMain()) {
        params.Set("player_attack_lvl", leader->GetUpgradeLevelByType(EUpgradeSequenceType::Damage));
        params.Set("player_health_lvl", leader->GetUpgradeLevelByType(EUpgradeSequenceType::Health));
        params.Set("player_axepower_lvl", leader->GetUpgradeLevelByType(EUpgradeSequenceType::ObjectsDamage));
    }
    params.Set("general_lvl", _playerService.Player().Level().Value());
    const std::shared_ptr<MissionAnalyticsDto> &record = Data().MissionAnalyticsData;
    // Without a record the levels set so far are kept and only the fields below are absent.
    if (record == nullptr)
        return;
    params.Set("death_count", record->DeathCount);
    params.Set("hero_death_count", record->HeroDeathCount);
    params.Set("castle_count", record->CastleCount);
    params.Set("castle_win", _sceneController.CurrentLevelIndex());
    // Both lists may be missing from the record; TextList then gives an empty list, so the keys
    // are still present.
    params.Set("buildings", TextList(record->BuildingsBuilds));
    params.Set("upgrades", TextList(record->BuildingsUpgrade));
}

// --- Helpers ---

GameDataVo &BattleController::Data() const {
    // There must be current game data, as the pointer is dereferenced without a test. It is
    // fetched on each call, so a replaced data object is picked up.
    return *_gameDataController.CurrentGameData();
}

void BattleController::Send(std::string eventName, EventData data) {
    _signalBus.Fire(SignalAnalyticsCustomSend{std::move(eventName), std::move(data)});
}

// Runs the callback after real seconds, whatever the time scale. Callers that may need to cancel
// keep the returned tween; the others rely on the link to the alive flag.
engine::Tween BattleController::Unscaled(float seconds, std::function<void()> callback) {
    // A weak pointer, and not this, because the link can be tested after the controller is gone.
    // An expired flag and a lowered one both count as dead.
    std::weak_ptr<bool> alive = _isAlive;
    engine::Tween tween = _tweens.DelayedCall(seconds, std::move(callback));
    tween.SetIgnoreTimeScale().SetLink([alive] {
        const std::shared_ptr<bool> flag = alive.lock();
        return flag != nullptr && *flag;
    });
    return tween;
}

} // namespace game
