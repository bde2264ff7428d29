/*
 * Lets a test drive a battle controller by setting public fields and then comparing an ordered
 * list of strings. The recording doubles hold a reference to one shared journal, while the others
 * answer from their fields or with fixed values. BattleFlow owns the doubles together with the
 * bus, the clock and the runners. A test sets the fields and config rows, calls Make, then Start,
 * then Advance for as long as it needs, and reads the journal through Lines.
 */
#pragma once
// Doubles of the battle flow's neighbours, each writing what it was asked
// into one journal, and the flow itself over them on a hand-ticked clock
// (its own tween runner and scheduler).

#include "../core/level/LevelFixture.h"

#include "game/battle/BattleController.h"
#include "game/battle/IProgressBattleController.h"
#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/battle/barracks/IProductionAdvanceCharacterExecuteSystem.h"
#include "game/buildings/NullBuildingsController.h"
#include "game/buildings/zones/NullInputProvider.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/currencies/Player.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/ecs/BootstrapInterfaces.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/NullSceneController.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/IMissionsController.h"

#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"

#include <glm/geometric.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace battle_flow_test {

using Journal = std::vector<std::string>;

// Answers from fields a test can change at any moment, since each getter reads its field when
// called. The first-init flag can also be written through the interface, so a test can read back
// what the flow left in it.
class FakeScene final : public game::NullSceneController {
public:
    bool isTravel = false;
    bool isFirstGameInit = false;
    int levelIndex = 0;
    std::string scene = "game_level";
    int showSdkOverlay = 0;

    bool IsFirstGameInit() const override { return isFirstGameInit; }
    void SetIsFirstGameInit(bool value) override { isFirstGameInit = value; }
    int CurrentLevelIndex() const override { return levelIndex; }
    // One-based, unlike CurrentLevelIndex: level index 0 is reported as 1.
    int CurrentLevelIndexForAnalytics() const override { return levelIndex + 1; }
    std::string GetLastLevelName() const override { return scene; }
    bool IsTravelLevel() const override { return isTravel; }
    // Counted rather than written to the journal, so these calls do not show up in comparisons of
    // journal lines.
    void CheckShowVexoltUI() override { ++showSdkOverlay; }
};

// The camera target: moves take distance / speed seconds of unscaled time
// on the flow's runner.
class FakeCamera final : public game::ITargetCameraController {
public:
    // Both arguments are kept by reference and must outlive the camera; BattleFlow declares them
    // above it for that reason.
    FakeCamera(Journal &journal, engine::TweenRunner &tweens) : _journal(journal), _tweens(tweens) {}
    glm::vec3 position{0.0f};
    bool isBlocked = false;

    game::TargetCameraView *TargetCamera() const override { return nullptr; }
    engine::VirtualCamera *VirtualCamera() const override { return nullptr; }
    bool IsBlockFollowToLeader() const override { return isBlocked; }
    engine::Tween MoveToBySpeed(const glm::vec3 &to, float speed, std::function<void()> complete) override;
    // Returns an empty tween and drops the completion callback, so a step that waits on it does
    // not continue. MoveToBySpeed is the move that takes time and completes.
    engine::Tween MoveToByDuration(const glm::vec3 &, float, std::function<void()>) override { return {}; }
    void SetPositionTo(const glm::vec3 &to) override;
    // Writes a line on each call, even when the value does not change, so repeated blocks can be
    // counted in the journal.
    void BlockFollowToLeader(bool value) override {
        isBlocked = value;
        _journal.push_back(value ? "camera blocked" : "camera follows");
    }
    void SetCameraPreset(int) override {}
    void CameraOut(std::function<void()>) override {}
    // The line marks the request; the callback is not run, so nothing chained to the end of the
    // zoom happens here.
    void CameraIn(std::function<void()>) override { _journal.push_back("camera in"); }
    void SetCameraInFov() override { _journal.push_back("camera wide"); }

private:
    Journal &_journal;
    engine::TweenRunner &_tweens;
};

class FakeCharacters final : public game::NullCharactersController {
public:
    explicit FakeCharacters(Journal &journal) : _journal(journal) {}
    glm::vec3 spawnPoint{0.0f};
    // Null until a test sets it, which is how a level without a main character is set up. The
    // pointer is not owned.
    game::CharacterView *leader = nullptr;

    game::CharacterView *PlayerMain() const override { return leader; }
    glm::vec3 GetPlayerMainSpawnPoint() const override { return spawnPoint; }
    // Leaves `leader` and `spawnPoint` as they are; a test that needs a changed leader after a
    // respawn sets it itself.
    void RespawnMainCharacter() override { _journal.push_back("respawn"); }
    void StartPlayVictoryAnimationLoopPlayers() override { _journal.push_back("victory loop"); }

private:
    Journal &_journal;
};

class FakeBuildings final : public game::NullBuildingsController {
public:
    int32_t leftEnemies = 0;
    std::map<std::string, game::BuildingView *> byId;

    int32_t LeftEnemyBuildings() const override { return leftEnemies; }
    game::BuildingView *GetBuildingById(std::string_view id) override {
        // The map is keyed by std::string with the default comparison, which cannot search by
        // string_view, so the id is copied into a string first. An unknown id gives null and adds
        // nothing to the map.
        auto found = byId.find(std::string(id));
        return found != byId.end() ? found->second : nullptr;
    }
};

// Views and entities sit in separate maps, so a test can register a building that has a view but
// no entity, or the reverse. Make uses this lookup unless the caller passes a provider of its own.
class FakeBuildingLookup final : public game::NullBuildingsProvider {
public:
    std::map<std::string, game::BuildingView *> views;
    std::map<std::string, game::GameEntity *> entities;

    game::BuildingView *GetBuildingViewById(std::string_view id) override {
        auto found = views.find(std::string(id));
        return found != views.end() ? found->second : nullptr;
    }
    game::GameEntity *GetBuildingEntityByBuildingDataId(std::string_view id) override {
        auto found = entities.find(std::string(id));
        return found != entities.end() ? found->second : nullptr;
    }
};

// Reports itself ready for any entity and notes just the id it was asked to produce; no unit is
// made and the squad is not touched. Tests that need real soldiers pass a real system to Make
// instead.
class FakeProduction final : public game::IProductionAdvanceCharacterExecuteSystem {
public:
    explicit FakeProduction(Journal &journal) : _journal(journal) {}
    bool Check(game::GameEntity &) override { return false; }
    float GetProgress(game::GameEntity &) override { return 0.0f; }
    bool ReadyForProduction(game::GameEntity &) override { return true; }
    void ProduceFromTransferData(game::GameEntity &, const std::string &id, game::SquadFormationBase &) override {
        _journal.push_back("produce " + id);
    }

private:
    Journal &_journal;
};

class FakeProgress final : public game::IProgressBattleController {
public:
    // The star count the flow reads on request. Changing it publishes nothing, because
    // OnUpdateStarsCount returns a default observable.
    int32_t stars = 0;
    engine::Observable<float> OnUpdateProgress() const override { return {}; }
    engine::Observable<int32_t> OnUpdateStarsCount() const override { return {}; }
    float GetCurrentProgress() const override { return 0.0f; }
    int32_t GetCurrentStarsCount() const override { return stars; }
    // Returned by reference, so the empty list has to be a member; both collected-resource getters
    // share it.
    const std::vector<game::CurrencyAmountPtr> &GetCollectedResources() override { return _none; }
    const std::vector<game::CurrencyAmountPtr> &GetCollectedResourcesWithReward() override { return _none; }
    std::vector<game::CurrencyAmountPtr> GetRewardFromLevel() override { return {}; }
    void StopCollectResource() override {}

private:
    std::vector<game::CurrencyAmountPtr> _none;
};

// The attack state and its completion are independent: a test that ends an attack clears
// `isAttacking` and also fires `attackComplete`, in whichever order it wants the flow to see them.
class FakeBallista final : public game::IBallistaAddedReactiveSystem {
public:
    bool isAttacking = false;
    engine::Subject<engine::Unit> attackComplete;

    bool IsInAttackProcess() const override { return isAttacking; }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return attackComplete.AsObservable(); }
    engine::Observable<engine::Unit> OnAttackStart() const override { return {}; }
    engine::Observable<game::GameEntity *> OnBallistaActivateOnMap() const override { return {}; }
    // Leaves the output argument untouched, so the caller keeps the value it passed in.
    bool CheckCooldown(game::GameEntity &, int64_t &) const override { return true; }
    void ActivateAnyBallista() override {}
    void CheckShowSendCustomCtr(game::GameEntity &) override {}
};

class FakeMissions final : public game::IMissionsController {
public:
    engine::Subject<game::Mission *> change;
    engine::Subject<game::Mission *> complete;

    engine::Observable<game::Mission *> OnCurrentMissionChange() const override { return change.AsObservable(); }
    engine::Observable<game::Mission *> OnCurrentMissionComplete() const override { return complete.AsObservable(); }
    bool HasMissionData(const std::vector<game::MissionData> &rows, int32_t index,
                        const game::MissionData *&row) const override {
        // The sign is tested before the cast, because -1 cast to size_t becomes the largest value.
        // With two rows, indexes 0 and 1 pass and 2 fails.
        const bool has = index >= 0 && static_cast<size_t>(index) < rows.size();
        // Written in both cases, so the caller never keeps an old pointer. It points into the
        // caller's vector and lasts only as long as that vector is not resized.
        row = has ? &rows[static_cast<size_t>(index)] : nullptr;
        return has;
    }
};

// Pausing is an event here, not a state: a test pushes a value into `pause`, while IsPaused goes
// on answering false.
class FakeApplication final : public game::IApplicationState {
public:
    engine::Subject<bool> pause;
    engine::Observable<bool> OnApplicationPause() const override { return pause.AsObservable(); }
    engine::Observable<engine::Unit> OnApplicationQuit() const override { return {}; }
    bool IsPaused() const override { return false; }
    bool HasInternet() const override { return false; }
    bool IsApplicationQuit() const override { return false; }
};

class FakePlayerService final : public game::IPlayerService {
public:
    game::Player player;
    // The interface wants a mutable player from a const method. The cast is valid because
    // BattleFlow holds this service as a non-const member, so `player` is not a const object.
    game::IPlayer &Player() const override { return const_cast<game::Player &>(player); }
    engine::Observable<game::OnXpUpdateData> OnXpUpdate() const override { return {}; }
    engine::Observable<int32_t> OnLevelUp() const override { return {}; }
    // The argument is neither read nor changed; the level is 0 for any amount.
    int32_t GetLevelByXp(int32_t &) const override { return 0; }
    int32_t GetDifferenceXp() const override { return 0; }
};

class FakeBootstrap final : public game::IBootstrap {
public:
    explicit FakeBootstrap(Journal &journal) : _journal(journal) {}
    // Shares the journal with the camera and the input, so a test can check in which order
    // systems, camera and joystick were stopped or released.
    void Pause(bool paused) override { _journal.push_back(paused ? "systems paused" : "systems run"); }
    void Reset() override {}

private:
    Journal &_journal;
};

class RecordingInput final : public game::NullInputProvider {
public:
    explicit RecordingInput(Journal &journal) : _journal(journal) {}
    void ShowInput(bool value) override { _journal.push_back(value ? "joystick shown" : "joystick hidden"); }

private:
    Journal &_journal;
};

// The missions table the settings hub serves.
class MissionTable final : public game::IConfigResources {
public:
    // Filled in place by a test. Load hands out its address, so the table keeps ownership and the
    // pointer is good as long as this object lives.
    game::MissionsData missions;
    engine::Asset *Load(const std::string &path) override {
        // Other paths give null, so the missions table is the one asset this source can serve.
        return path == game::GameConfig::PathMissionsData ? &missions : nullptr;
    }
    std::vector<engine::Asset *> LoadAll(const std::string &) override { return {}; }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }
};

// The flow over the doubles; analytics events, saves and interstitials go
// into the journal as "event <name> <params>", "save" and "ad <place>".
class BattleFlow {
public:
    // One eighth is exact in binary floating point, so adding it again and again to `now` builds
    // up no rounding error and whole-frame times can be compared exactly.
    static constexpr float kFrame = 0.125f;

    BattleFlow();
    ~BattleFlow();

    // The flow made with what the test set up so far, initialised.
    game::BattleController &Make(game::IProductionAdvanceCharacterExecuteSystem *production = nullptr,
                                 game::ICharactersController *characters = nullptr,
                                 game::IBuildingsProvider *lookup = nullptr);
    // Frames of kFrame seconds of real time, the game at `timeScale`.
    void Advance(double seconds, float timeScale = 1.0f);
    // Reads `scene.levelIndex` at the moment of the call, so the index has to be set before Start.
    // Make comes first, otherwise no controller is there to hear the signal.
    void Start() { bus.Fire(game::SignalLevelStart{scene.levelIndex}); }
    void Configure(const std::vector<game::ConfigScheme> &rows);
    // The journal's lines that begin with `prefix`.
    Journal Lines(const std::string &prefix) const;

    // Declared before the doubles that bind to it, and therefore destroyed after them.
    Journal journal;
    engine::SignalBus bus;
    engine::Time time;
    // Takes the clock in its constructor, so `time` has to stay above it.
    engine::Scheduler scheduler{time, "battle flow test"};
    engine::TweenRunner tweens;
    FakeScene scene;
    level_test::FakeGameData saves;
    game::GameConfig config;
    MissionTable tables;
    FakeCamera camera{journal, tweens};
    FakeCharacters characters{journal};
    FakeBuildingLookup lookup;
    FakeBuildings buildings;
    FakeProduction production{journal};
    FakeProgress progress;
    FakeBallista ballista;
    FakeMissions missions;
    FakeApplication application;
    FakePlayerService player;
    FakeBootstrap bootstrap{journal};
    RecordingInput input{journal};
    // Make passes this pointer by value, as it does the clouds below, so a test that wants either
    // one sets it before calling Make.
    game::UiLoadingView *loadingView = nullptr;
    game::UiLoadingClouds *loadingClouds = nullptr;
    // Sits below everything its constructor is given, so it is destroyed before the objects it
    // refers to.
    std::unique_ptr<game::BattleController> flow;
    engine::CompositeDisposable taps;
    // Real time in seconds since the constructor; the time scale passed to Advance does not slow
    // it.
    double now = 0.0;
};

} // namespace battle_flow_test
