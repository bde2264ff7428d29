/*
 * Lets scene and save code run without a game window, disk or real clock. SceneWorld joins the
 * kernel to the scene manager, so running a frame advances time, loads and activations together.
 * IslandsConfig and LoadingViews supply the settings and views a scene controller is built with,
 * while the fakes and the recording store keep what they are told in plain fields, a journal or
 * subjects for a test to read or drive. Many objects here hold pointers or references to their
 * neighbours, so member order and lifetime matter when changing them.
 */
#pragma once
// Small scene fixtures for the boot, scene loading and save tests: a kernel
// on a fixed step, a scene manager over in-memory scenes, the islands table,
// the loading views, and recording fakes of the level's neighbours.

#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/HousesData.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/KeepsData.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/services/ISoundController.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"

#include "sdk/vexolt/VexoltUI.h"

#include "game/config/currencies/RecordingCurrencyController.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Kernel.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scenes_test {

using Journal = std::vector<std::string>;

// The settings hub's resources: only the islands table.
class IslandsResources final : public game::IConfigResources {
public:
    // Each id yields two assets, the building and its upgrade data, stored as a pair. "Castle"
    // gives "Game/Buildings/Castle" and "Game/Buildings/CastleUpgradeData", so the 16 ids make 32
    // entries.
    IslandsResources() {
        // The definitions the shipped main level's buildings name.
        for (const char *id : {"Castle", "Sawmill", "Quarry", "Farm", "Market", "Workshop", "Barracks", "Camp", "Forge",
                               "Keep", "Ballista", "House", "Stall", "Depot", "Carthouse", "Recycler"}) {
            auto building = std::make_unique<game::BuildingData>();
            building->SetIdentity(std::string("Game/Buildings/") + id, id);
            buildings.push_back(std::move(building));
            auto upgrade = std::make_unique<game::UpgradeBuildingData>();
            upgrade->SetIdentity(std::string("Game/Buildings/") + id + "UpgradeData", std::string(id) + "UpgradeData");
            buildings.push_back(std::move(upgrade));
        }
        keeps.KeepsTableData = {{"Keep", 20.0f, "Wood"}};
        // Called after the table is filled, since it can only work on rows that are already there;
        // the houses below follow the same order.
        keeps.ApplyData();
        houses.HousesTableData = {{"House", 1.0f}};
        houses.ApplyData();
    }

    game::IslandsData islands;
    game::KeepsData keeps;   // the Keep's harvester rows, for the level's setters
    game::HousesData houses; // the house's customer rows
    // Holding the assets by unique_ptr keeps their addresses fixed when the vector grows, so the
    // raw pointers handed out by LoadAll stay valid as long as this object lives.
    std::vector<std::unique_ptr<engine::Asset>> buildings;

    // Returns a pointer to a member, so this object keeps ownership and must outlive the caller's
    // use of it. Other paths give null, and buildings are reachable only through LoadAll.
    engine::Asset *Load(const std::string &path) override {
        if (path == game::GameConfig::PathKeepsData)
            return &keeps;
        if (path == game::GameConfig::PathHousesData)
            return &houses;
        return path == game::GameConfig::PathIslandsData ? &islands : nullptr;
    }
    // Buildings come back in insertion order, each one directly before its upgrade data. Any other
    // folder gives an empty list, not an error.
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        std::vector<engine::Asset *> found;
        if (folder == game::GameConfig::FolderBuildings) {
            for (const auto &asset : buildings)
                found.push_back(asset.get());
        }
        return found;
    }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    // Nothing can be spawned from a template through these resources; callers get null.
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }
};

class FakeApplicationState final : public game::IApplicationState {
public:
    // Pause and Quit only send an event to current subscribers. The getters below are constants,
    // so IsPaused stays false even after Pause(true), and code under test has to react through the
    // observables.
    void Pause(bool isPaused) { _pause.OnNext(isPaused); }
    void Quit() { _quit.OnNext(); }

    engine::Observable<bool> OnApplicationPause() const override { return _pause.AsObservable(); }
    engine::Observable<engine::Unit> OnApplicationQuit() const override { return _quit.AsObservable(); }
    bool IsPaused() const override { return false; }
    bool HasInternet() const override { return false; }
    bool IsApplicationQuit() const override { return false; }

private:
    engine::Subject<bool> _pause;
    engine::Subject<engine::Unit> _quit;
};

class JournalSound final : public game::ISoundController {
public:
    // Keeps a reference, so the journal must outlive this object. Sharing one journal between
    // several fakes lets a test check the order of their calls.
    explicit JournalSound(Journal &journal) : _journal(journal) {}
    void PlaySoundFx(const game::SoundFxData *) override {}
    // Writes the same text whichever track is passed; the other two sound calls leave no trace in
    // the journal.
    void PlayMusicTrack(const game::MusicTrackData *) override { _journal.push_back("main theme"); }
    void PlayMusicTrack(bool) override {}

private:
    Journal &_journal;
};

class NullNavMesh final : public game::INavMeshController {
public:
    // The callback is dropped without being called, so code that continues only on completion will
    // not go on with this fake.
    void BuildNavMesh(std::function<void()>, bool) override {}
    void UpdateNavMeshNow(bool, std::function<void()>) override {}
};

class NullCharacters final : public game::NullCharactersController {
public:
    // There is no player, so code that uses these characters has to cope with null for both the
    // view and its transform.
    game::CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return nullptr; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
};

using RecordingCurrencyController = currency_test::RecordingCurrencyController;

// A kernel on a fixed step driving a scene manager over in-memory scenes
// "game", "game_level", "island_01" and "island_02" (in that build order).
class SceneWorld {
public:
    static constexpr double kStep = 0.1;

    SceneWorld() {
        // Component types are registered before any scene is loaded, because scene text refers to
        // components by type name, such as "VexoltUI".
        engine::RegisterAnimTypes(types);
        sdk::VexoltUI::RegisterType(types);
        for (const char *name : {"game", "game_level", "island_01", "island_02"})
            AddScene(name, "[]");
        // Order matters: it decides which scene follows which when no level order is set. The
        // paths must match the ones AddScene builds.
        scenes.SetBuildList(
            {"scenes/game.json", "scenes/game_level.json", "scenes/island_01.json", "scenes/island_02.json"});
        // Both callbacks capture this, so a SceneWorld must stay at one address and must not be
        // copied or moved. The scene manager receives the kernel's own delta time and so advances
        // by the same clock that tests read.
        updatePhase = kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene, "scenes",
                                              [this] { scenes.Update(kernel.GetTime().DeltaTime()); });
        endPhase = kernel.AddPhaseCallback(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "scenes",
                                           [this] { scenes.EndOfFrame(); });
    }

    // Replaces a scene's root objects (JSON array text).
    void AddScene(const std::string &name, const std::string &objects) {
        // The text is pasted in unescaped and must be a complete JSON array: "[]" for "game"
        // stores {"objects": []} under scenes/game.json. Call this before the scene is loaded,
        // since the change is made to the file and not to a loaded scene.
        files.Add("scenes/" + name + ".json", "{\"objects\": " + objects + "}");
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            kernel.RunFrame();
    }

    // Frames until the predicate holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()> &done, int limit = 100) {
        // The predicate is tested before each frame, so a condition that already holds costs no
        // frame. The last test after the loop catches one that becomes true in the final frame: a
        // limit of 5 means up to 5 frames and 6 tests. The default of 100 frames covers 10 seconds
        // at the fixed step.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            kernel.RunFrame();
        }
        return done();
    }

    // Loads a scene directly and waits until it is active.
    void Enter(const std::string &name) {
        // Goes straight to the scene manager, so no controller routine, loading view or level
        // index is involved in setting up a test.
        scenes.LoadScene(name);
        RunUntil([&] { return ActiveName() == name; });
    }

    // Gives an empty string while no scene is active, so predicates can compare names before the
    // first load.
    std::string ActiveName() const { return scenes.ActiveScene() != nullptr ? scenes.ActiveScene()->Name() : ""; }

    // The members from here on depend on declaration order: resources refers to files and types,
    // and scenes refers to resources. Moving one above what it uses would hand over an object that
    // is not yet constructed.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(kStep),
                          std::make_unique<engine::ManualUtcClock>()};
    engine::TypeRegistry types;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    engine::PhaseHandle updatePhase;
    engine::PhaseHandle endPhase;
};

// The islands table and the settings asset that finds it.
class IslandsConfig {
public:
    // The config keeps a pointer to the member beside it, so a copied IslandsConfig would still
    // point at the resources of the original.
    IslandsConfig() { config.SetResources(&resources); }
    // Edits the islands table in place. A pointer to the table that was handed out earlier sees
    // the new order, so a test can change it after the controller is built.
    void SetOrder(std::vector<std::string> order) { resources.islands.SceneOrder = std::move(order); }

    IslandsResources resources;
    game::GameConfig config;
};

// The loading view and the cloud view with its clouds-on clip, on detached
// objects that survive every scene load.
class LoadingViews {
public:
    explicit LoadingViews(float cloudsOnLength) {
        controller.AddParameter({"cloudsOn", engine::AnimatorParameterType::Trigger, 0.0f});
        controller.AddClip({"Idle", 1.0f, true, {}});
        // The length comes from the caller, which lets a test compare the measured wait with the
        // same number.
        controller.AddClip({"UI_LoadingCloudsCloudsOn", cloudsOnLength, false, {}});
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = "Idle";
        controller.AddState(idle);
        // The objects own their components; the pointers kept here are only shortcuts and are
        // valid while those objects live.
        loading = &loadingObject.AddComponent<game::UiLoadingView>();
        clouds = &cloudsObject.AddComponent<game::UiLoadingClouds>();
        animator = &cloudsObject.AddComponent<engine::Animator>();
        // The animator gets the address of the controller member, which is declared before the
        // scene objects and is therefore destroyed after them.
        animator->SetController(&controller);
        clouds->cloudAnimator = engine::ObjectRef<engine::Animator>(animator);
        // Both views start hidden, so a test that finds one active knows the code under test
        // showed it.
        loadingObject.SetActive(false);
        cloudsObject.SetActive(false);
    }

    engine::AnimatorController controller;
    engine::SceneObject loadingObject{"UiLoadingView"};
    engine::SceneObject cloudsObject{"UiLoadingClouds"};
    game::UiLoadingView *loading = nullptr;
    game::UiLoadingClouds *clouds = nullptr;
    engine::Animator *animator = nullptr;
};

} // namespace scenes_test

#include "game/core/save/GameDataVo.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/LocalStorageDao.h"
#include "game/core/scenes/ISceneController.h"

#include "engine/files/MemoryFileSystem.h"

namespace scenes_test {

// A scene service whose answers the test sets; loads are only recorded.
class FakeSceneController final : public game::ISceneController {
public:
    bool isTravelLevel = false;
    int currentLevelIndex = 0;
    int lastLevelIndex = 0;
    std::vector<std::string> sceneOrder;
    // Filled in call order by every load method. Restart and LoadGameLevel both add "game_level",
    // so the list does not tell them apart.
    std::vector<std::string> loads;
    std::vector<int> travelLevels; // the level index of every travel load
    bool isFirstGameInit = false;

    bool IsApplyRemoteData() const override { return false; }
    // The value is ignored, and the getter above keeps answering false.
    void SetIsApplyRemoteData(bool) override {}
    bool IsFirstGameInit() const override { return isFirstGameInit; }
    void SetIsFirstGameInit(bool value) override { isFirstGameInit = value; }
    int LastLevelIndex() const override { return lastLevelIndex; }
    void Restart() override { loads.push_back("game_level"); }
    // LoadTravelLevel(2) adds "travel" to loads and 2 to travelLevels. The indices and the travel
    // flag do not move, so a test that needs the state after a load sets those fields itself.
    void LoadTravelLevel(int level) override {
        loads.push_back("travel");
        travelLevels.push_back(level);
    }
    int CurrentLevelIndex() const override { return currentLevelIndex; }
    // Keeps the same offset as the real controller, where level index 1 is reported as 2.
    int CurrentLevelIndexForAnalytics() const override { return currentLevelIndex + 1; }
    std::string GetLastLevelName() const override { return {}; }
    bool IsTravelLevel() const override { return isTravelLevel; }
    std::vector<std::string> GetAllGameScenesInBuild() const override { return {}; }
    void LoadLevel(const std::string &level) override { loads.push_back(level); }
    void LoadGameLevel() override { loads.push_back("game_level"); }
    void SetCurrentLevelIndex(int value) override { currentLevelIndex = value; }
    std::vector<std::string> GetSceneOrder() const override { return sceneOrder; }
    void CheckShowVexoltUI() override {}
};

// The real save store over an in-memory file system, recording the frame
// of every write it is handed.
class RecordingStore final : public game::ILocalStorageDao<game::GameDataVo> {
public:
    static constexpr const char *kFolder = "/data";
    // Must stay equal to kFolder followed by the file name passed to the store, because ReadBack
    // opens this path.
    static constexpr const char *kPath = "/data/gamedata";

    // `encode` stands in for the file's encoding (a slow or failing one).
    explicit RecordingStore(const engine::Time &time, game::SaveEncoder encode = {})
        : store(
              files, kFolder, "/gamedata",
              std::make_shared<const game::JsonSerializerSettings>(game::JsonSerializerSettings::WithCustomResolver()),
              std::move(encode)),
          _time(time) {}

    void Save(const game::GameDataVo &vo, SaveResponse response = {}) override {
        // The frame is noted before the store is called, so a save whose encoding fails is still
        // counted. Two saves in one frame leave the same number twice.
        writeFrames.push_back(_time.FrameCount());
        store.Save(vo, std::move(response));
    }
    void Flush() override { store.Flush(); }
    void Load(LoadResponse response = {}) override { store.Load(std::move(response)); }
    bool Export(const game::GameDataVo &vo, const std::string &path) override { return store.Export(vo, path); }
    std::shared_ptr<game::GameDataVo> Import(const std::string &path) override { return store.Import(path); }
    void Remove() override { store.Remove(); }
    std::string GetJson(const game::GameDataVo &vo) override { return store.GetJson(vo); }
    const game::JsonSerializerSettings &JsonSerializerSettings() const override {
        return store.JsonSerializerSettings();
    }

    // The record in the file, read back once the store's writer is idle.
    std::shared_ptr<game::GameDataVo> ReadBack() { return store.Import(kPath); }

    std::vector<int64_t> writeFrames;
    // Declared before the store, which is built on it and so must be constructed later and
    // destroyed earlier.
    engine::MemoryFileSystem files;
    game::LocalStorageDao<game::GameDataVo> store;

private:
    // Only a reference: the kernel that owns this time object has to outlive the recording store.
    const engine::Time &_time;
};

} // namespace scenes_test
