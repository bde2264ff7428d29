/*
 * Runs the start of the boot scene and of level scenes against the real load and save services,
 * with fakes around them. The scene objects, receivers and sound write to one shared journal, so a
 * single comparison proves the order of injection, scene data, applied record and save request.
 * The same fixture serves the level configuration object: its inventory, navigation requests,
 * starting resources and guids. A level's objects have to exist before its inventory is made, and
 * the configuration object has to be injected before it can reach the bound services.
 */
#include "game/core/scenes/DataLoadController.h"
#include "game/core/scenes/GameDataController.h"
#include "game/core/scenes/GameDataLoadController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/ISetLoadedData.h"
#include "game/core/scenes/LevelSceneConfig.h"
#include "game/core/scenes/SceneObjectInjected.h"
#include "game/core/scenes/SceneTypes.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/IInputProvider.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/IViewObject.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/RwChestPlacement.h"

#include "SceneFixture.h"

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace scenes_test;

// ---- scene objects that tell when they are reached ----

class JournalInjected final : public game::SceneObjectInjected, public engine::IInitAfterInject {
public:
    // Keeps the journal's address because the later init call has no parameters. Injection must
    // therefore come first, as the pointer is null until then.
    void Construct(Journal &journal) {
        _journal = &journal;
        journal.push_back("inject " + GameObject().Name());
    }
    void InitAfterInject() override { _journal->push_back("init " + GameObject().Name()); }

private:
    Journal *_journal = nullptr;
};

// The least a building view needs as its object: it has a name and always exists, but has no
// components and no map guid, and destroying it does nothing.
class NamedViewObject final : public game::IViewObject {
public:
    explicit NamedViewObject(std::string name) : _name(std::move(name)) {}
    const std::string &Name() const override { return _name; }
    bool Exists() const override { return true; }
    void Destroy() override {}
    std::vector<game::ObjectComponent *> ObjectComponents() const override { return {}; }
    std::optional<std::string> MapGuid() const override { return std::nullopt; }

private:
    std::string _name;
};

// Passes its name on to the view object, which it owns, and leaves a journal entry when it is
// injected. A building that injection skips leaves no entry.
class JournalBuilding final : public game::BuildingView {
public:
    explicit JournalBuilding(std::string name) : BuildingView(std::make_unique<NamedViewObject>(std::move(name))) {}
    void Construct(Journal &journal) { journal.push_back("building " + GameObject()->Name()); }
};

// The scene side of a building view.
class BuildingHost final : public engine::Component, public game::ISceneSide<game::BuildingView> {
public:
    // Hands out a plain pointer while the host keeps ownership, so the view lives only as long as
    // this component. The result is null until a view has been set.
    game::BuildingView *SceneSideOf() const override { return view.get(); }
    std::unique_ptr<JournalBuilding> view;
};

// The journal has to be set before the island is switched, since it is used without a null check.
class IslandHost final : public engine::Component, public game::IOpenIslandObject {
public:
    void Activate(bool isActive) override { journal->push_back(isActive ? "island on" : "island off"); }
    Journal *journal = nullptr;
};

class JournalInput final : public game::IInputProvider {
public:
    explicit JournalInput(Journal &journal) : _journal(journal) {}
    void ShowInput(bool isShown) override { _journal.push_back(isShown ? "show input" : "hide input"); }

private:
    Journal &_journal;
};

class JournalSceneData final : public game::ISceneDataLoad {
public:
    explicit JournalSceneData(Journal &journal) : _journal(journal) {}
    // Keeps the address of the data, so a test can check that receivers get the loader's own
    // object and not a copy.
    void SetSceneData(game::SceneLoadedDto &sceneData) override {
        received = &sceneData;
        _journal.push_back("scene data");
    }
    game::SceneLoadedDto *received = nullptr;

private:
    Journal &_journal;
};

// Ignores the record and the flag; its "apply" entry only marks the point in the order where the
// loaded data is handed out.
class JournalSetter final : public game::ISetLoadedData {
public:
    explicit JournalSetter(Journal &journal) : _journal(journal) {}
    void SetLoadedData(const std::shared_ptr<game::GameDataVo> &, bool) override { _journal.push_back("apply"); }

private:
    Journal &_journal;
};

// Notes each navigation request with the flags it carries.
class RecordingNavMesh final : public game::INavMeshController {
public:
    // The completion callback is dropped and never called, here and in the update below, so
    // nothing that waits for navigation to finish goes on in these tests.
    void BuildNavMesh(std::function<void()>, bool shouldSkipFrame) override {
        calls.push_back(shouldSkipFrame ? "build after a skipped frame" : "build at once");
    }
    void UpdateNavMeshNow(bool fireSignal, std::function<void()>) override {
        calls.push_back(fireSignal ? "update, then the signal" : "update without the signal");
    }

    std::vector<std::string> calls;
};

// A level or boot scope's neighbours around the real load and save services.
class LevelStartTest : public ::testing::Test {
protected:
    // The injectors for the two journal types are registered before anything is injected, and the
    // bindings are made before the scope is built. The scope gets pointers to members of the
    // fixture. The build is checked with EXPECT because GoogleTest's ASSERT macros contain a
    // return that does not compile in a constructor.
    LevelStartTest() {
        engine::Injectors::Shared().Register<JournalInjected>();
        engine::Injectors::Shared().Register<JournalBuilding>();
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        scope.Bind<Journal>().FromInstance(&journal);
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Bind<game::ICurrencyController>().FromInstance(&currency);
        scope.Bind<game::IGameDataController>().FromInstance(&saver);
        scope.Bind<game::INavMeshController>().FromInstance(&navMesh);
        scope.Bind<game::ICharactersController>().FromInstance(&characters);
        EXPECT_TRUE(scope.Build());
        saver.Initialize();
    }

    // The input provider may be null, as for the boot or a level without input. The loader works
    // with the fixture's own saver, so its effects can be read from the fixture's loader and
    // journal.
    game::DataLoadController MakeLoader(game::IInputProvider *input, std::vector<game::ISceneDataLoad *> receivers) {
        return game::DataLoadController(bus, scope, saver, std::move(receivers), sceneController, sound, islands.config,
                                        input, world.scenes);
    }

    SceneWorld world;
    IslandsConfig islands;
    engine::SignalBus bus;
    Journal journal;
    FakeSceneController sceneController;
    FakeApplicationState application;
    RecordingStore store{world.kernel.GetTime()};
    game::GameDataLoadController loader{store, sceneController, world.kernel.GetTime()};
    JournalSetter setter{journal};
    game::GameDataController saver{bus,   loader,          {},          {&setter},
                                   store, sceneController, application, world.kernel.GetTime()};
    JournalSound sound{journal};
    RecordingCurrencyController currency;
    RecordingNavMesh navMesh;
    NullCharacters characters;
    // Declared last and so destroyed first, while the members bound to it by pointer still exist.
    engine::Scope scope{"level", world.kernel.GetTime()};
};

TEST_F(LevelStartTest, BootCountsTheLaunchOnceAndLoadsTheMainLevel) {
    world.Enter("game");
    std::vector<std::string> events;
    auto subscription = bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
        [&](const game::SignalAnalyticsCustomSend &signal) { events.push_back(signal.ToString()); });

    // Each pass plays one launch of the game, with a new loader and saver over the same store. The
    // first finds no file and raises the count from 0 to 1; the second reads that 1 and raises it
    // to 2.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        events.clear();
        sceneController.loads.clear();
        game::GameDataLoadController runLoader{store, sceneController, world.kernel.GetTime()};
        game::GameDataController runSaver{bus,   runLoader,       {},          {},
                                          store, sceneController, application, world.kernel.GetTime()};
        game::DataLoadController boot(bus, scope, runSaver, {}, sceneController, sound, islands.config, nullptr,
                                      world.scenes);
        runSaver.Initialize();
        boot.Initialize();
        ASSERT_NE(runLoader.CurrentGameData().GameDataVo, nullptr);
        EXPECT_EQ(runLoader.CurrentGameData().GameDataVo->LaunchCount, run);
        EXPECT_EQ(events, (std::vector<std::string>{"EventName: game_start, EventData: count=" + std::to_string(run)}));
        EXPECT_EQ(sceneController.loads, (std::vector<std::string>{"game_level"}));
        EXPECT_TRUE(sceneController.IsFirstGameInit());
        // Disposal writes the pending save at once, without running frames. Without these two
        // calls the second pass would find no file and count 1 again.
        runSaver.Save();
        runSaver.Dispose(); // the level change writes the pending save
    }
    ASSERT_NE(store.ReadBack(), nullptr);
    EXPECT_EQ(store.ReadBack()->LaunchCount, 2);
}

TEST_F(LevelStartTest, LevelStartRunsItsStepsInOrder) {
    engine::Scene &level = world.scenes.CreateScene("game_level");
    world.scenes.SetActiveScene(level);
    auto &config = level.CreateObject("Config").AddComponent<game::LevelSceneConfig>();
    level.CreateObject("Active").AddComponent<JournalInjected>();
    engine::SceneObject &inactive = level.CreateObject("Inactive");
    inactive.AddComponent<JournalInjected>();
    inactive.SetActive(false);
    for (const char *name : {"B1", "B2"}) {
        engine::SceneObject &object = level.CreateObject(name);
        object.AddComponent<BuildingHost>().view = std::make_unique<JournalBuilding>(name);
    }
    // Find skips inactive objects, so B2 has to be looked up while it is still active.
    level.Find("B2")->SetActive(false);
    engine::SceneObject &islandObject = level.CreateObject("Island");
    islandObject.AddComponent<IslandHost>().journal = &journal;
    islandObject.SetActive(false);
    // Comes after every object has been created and switched on or off, because the inventory
    // describes the scene as it is at this moment.
    config.MakeInventory();
    loader.LoadLocalData();

    JournalInput input{journal};
    JournalSceneData receiver{journal};
    game::DataLoadController start = MakeLoader(&input, {&receiver});
    // Both subscriptions have to be in place before the start runs, since the events are sent
    // during Initialize.
    auto published = start.OnSceneLoad().Subscribe([&](game::SceneLoadedDto *) { journal.push_back("on scene load"); });
    auto saves = bus.GetStream<game::SignalSaveGame>().Subscribe([&] { journal.push_back("save signal"); });
    start.Initialize();

    // Input is hidden before anything else, and receivers get the scene data before the saved
    // record is applied, so they know the level's objects by then. The save request comes last. An
    // inactive plain object is injected all the same, but the inactive building B2 is not and has
    // no entry.
    EXPECT_EQ(journal,
              (Journal{"hide input", "main theme", "island off", "inject Active", "init Active", "inject Inactive",
                       "init Inactive", "building B1", "scene data", "on scene load", "apply", "save signal"}));
    EXPECT_EQ(receiver.received, &start.SceneLoadedData());
    // Only the active B1 counts as a building of the level, while the full list also holds the
    // inactive B2.
    EXPECT_EQ(start.SceneLoadedData().Buildings.size(), 1u);
    EXPECT_EQ(start.SceneLoadedData().BuildingsAll.size(), 2u);
    EXPECT_EQ(start.SceneLoadedData().LevelSceneConfig, &config);
    // The signal has only made a request: the saver holds it as pending, and the write is left to
    // a later tick or flush.
    EXPECT_TRUE(saver.IsSavePending());
}

TEST_F(LevelStartTest, LevelWithoutTheBootLoadsTheSaveItself) {
    engine::Scene &level = world.scenes.CreateScene("island_01");
    world.scenes.SetActiveScene(level);
    level.CreateObject("Config").AddComponent<game::LevelSceneConfig>().MakeInventory();
    game::DataLoadController start = MakeLoader(nullptr, {});
    // Nothing has loaded a record so far, so the start must do it before it can apply one. With no
    // input provider, the journal has no entry for hiding input.
    start.Initialize();
    ASSERT_NE(loader.CurrentGameData().GameDataVo, nullptr);
    EXPECT_EQ(loader.CurrentGameData().GameDataVo->LaunchCount, 0) << "the launch belongs to the boot";
    EXPECT_EQ(journal, (Journal{"main theme", "apply"}));
}

// ---- the level scene's configuration object ----

TEST_F(LevelStartTest, InventoryOrdersMainCamerasByNameIgnoringCaseFirst) {
    engine::Scene &level = world.scenes.CreateScene("game_level");
    auto &config = level.CreateObject("Config").AddComponent<game::LevelSceneConfig>();
    // Created out of order on purpose. Plain byte order would give Cam_A, cam_C, cam_a, cam_b, as
    // capitals sort before small letters. Ignoring case puts cam_C last, and the tie between cam_a
    // and Cam_A goes to the small letter, although Cam_A was created first.
    for (const char *name : {"cam_b", "Cam_A", "cam_a", "cam_C", "other"}) {
        engine::SceneObject &object = level.CreateObject(name);
        object.AddComponent<engine::VirtualCamera>();
        // The object without the tag has a camera as well, which shows that the tag and not the
        // component decides.
        if (std::string(name) != "other")
            object.SetTag(game::LevelSceneConfig::VirtualCameraTag);
    }
    config.MakeInventory();
    std::vector<std::string> names;
    for (const auto &camera : config.SceneLoadedData().VirtualCameras)
        names.push_back(camera->GameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"cam_a", "Cam_A", "cam_b", "cam_C"}));
}

TEST_F(LevelStartTest, LevelSceneBringsInTheServicesSceneOnce) {
    game::RegisterSceneTypes(world.types);
    world.AddScene("game_level", R"([{"name": "Config", "components": [{"type": "LevelSceneConfig"}]}])");
    world.Enter("game_level");
    ASSERT_TRUE(world.RunUntil([&] { return world.scenes.GetSceneByName("game") != nullptr; }, 5));
    // Once the services scene has appeared, a few more frames give a second load the chance to
    // show. The count must stay at two scenes, and the level must remain the active one.
    world.RunFrames(3);
    EXPECT_EQ(world.scenes.SceneCount(), 2u);
    EXPECT_EQ(world.ActiveName(), "game_level");
}

// An authoring entry of the configuration object and the one request it makes.
struct NavEntryRow {
    const char *name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*run)(game::LevelSceneConfig &);
    const char *request;

    // Lets GoogleTest print the entry's name in place of the raw bytes of the row.
    friend void PrintTo(const NavEntryRow &row, std::ostream *out) { *out << row.name; }
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class LevelSceneConfigNavEntries : public LevelStartTest, public ::testing::WithParamInterface<NavEntryRow> {};

TEST_P(LevelSceneConfigNavEntries, AskTheNavigationControllerWithTheirFlags) {
    engine::Scene &level = world.scenes.CreateScene("game_level");
    auto &config = level.CreateObject("Config").AddComponent<game::LevelSceneConfig>();
    // Injection hands the configuration object its navigation controller, so it has to come before
    // the entry is run.
    ASSERT_TRUE(scope.Inject(config));

    GetParam().run(config);

    // Comparing the whole list also rules out a second request, not just a wrong one.
    EXPECT_EQ(navMesh.calls, std::vector<std::string>{GetParam().request});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LevelSceneConfigNavEntries,
    ::testing::Values(NavEntryRow{"BuildNavMesh", [](game::LevelSceneConfig &c) { c.BuildNavMesh(); },
                                  "build after a skipped frame"},
                      NavEntryRow{"ReBuildNavMeshNowReapplyMainCharacter",
                                  [](game::LevelSceneConfig &c) { c.ReBuildNavMeshNowReapplyMainCharacter(); },
                                  "update, then the signal"}),
    [](const ::testing::TestParamInfo<NavEntryRow> &info) { return std::string(info.param.name); });

TEST_F(LevelStartTest, StartingResourcesOncePerLevelRecord) {
    engine::Scene &level = world.scenes.CreateScene("game_level");
    auto &config = level.CreateObject("Config").AddComponent<game::LevelSceneConfig>();
    // The middle entry names no known currency and is skipped without stopping the ones after it,
    // so three entries give two grants.
    config.startingResources = {{"Wood", 5}, {"Unknown", 9}, {"Gold", 3}};
    config.MakeInventory();
    loader.LoadLocalData();
    // Applying the save sets the current level record, which is where a level remembers that its
    // resources were granted.
    saver.ApplyGameData();
    ASSERT_TRUE(scope.Inject(config));

    bus.Fire(game::SignalLevelPrepareComplete{});
    // The repeated signal must add nothing, because the first one has set the record's flag.
    bus.Fire(game::SignalLevelPrepareComplete{});
    ASSERT_EQ(currency.added.size(), 2u) << "the main level's record grants once";
    EXPECT_EQ(currency.added[0].amount->Id(), "Wood");
    EXPECT_EQ(currency.added[0].amount->Amount(), 5);
    EXPECT_EQ(currency.added[1].amount->Id(), "Gold");
    EXPECT_EQ(currency.added[1].amount->Amount(), 3);
    for (const auto &added : currency.added) {
        EXPECT_FALSE(added.playSound);
        EXPECT_FALSE(added.skipConverted);
        EXPECT_TRUE(added.skipSendAnalytics);
    }
    EXPECT_TRUE(saver.CurrentGameData()->LevelMainVo->CheckStartCurrencies);

    // The new travel record has not been granted anything yet, so the same two resources are given
    // again and the total goes from 2 to 4.
    sceneController.isTravelLevel = true; // a travel visit makes a new record
    saver.ApplyGameData();
    bus.Fire(game::SignalLevelPrepareComplete{});
    EXPECT_EQ(currency.added.size(), 4u);
}

} // namespace

namespace {

TEST_F(LevelStartTest, PrepareGuidGivesEverySavedObjectAUniqueGuidAndRemoveTakesThemAway) {
    engine::Scene &level = world.scenes.CreateScene("game_level");
    auto &config = level.CreateObject("Config").AddComponent<game::LevelSceneConfig>();
    // A null guid leaves the building without a guid component, which is a different starting
    // point from a component whose guid repeats another.
    auto addBuilding = [&](const char *name, const char *guid) {
        engine::SceneObject &object = level.CreateObject(name);
        object.AddComponent<BuildingHost>().view = std::make_unique<JournalBuilding>(name);
        if (guid != nullptr)
            object.AddComponent<game::MapGuid>().SetGuid(guid);
        return &object;
    };
    addBuilding("NoGuid", nullptr);
    addBuilding("HiddenCopy", "same")->SetActive(false); // repeats an active one's guid found after it
    addBuilding("First", "same");
    addBuilding("Copy", "same");
    addBuilding("Hidden", nullptr)->SetActive(false);
    // A chest placement is saved like a building and needs a guid too, while the scenery object
    // below must stay without one.
    level.CreateObject("Chest").AddComponent<game::RwChestPlacement>();
    level.CreateObject("Scenery");

    engine::LogCapture log;
    config.PrepareGuid();
    std::vector<std::string> guids;
    for (const char *name : {"NoGuid", "HiddenCopy", "First", "Copy", "Hidden", "Chest"}) {
        // Find skips inactive objects, so the roots are walked.
        engine::SceneObject *object = nullptr;
        for (size_t i = 0; i < level.RootCount(); ++i) {
            if (level.RootAt(i).Name() == name)
                object = &level.RootAt(i);
        }
        ASSERT_NE(object, nullptr) << name;
        auto *guid = object->GetComponent<game::MapGuid>();
        ASSERT_NE(guid, nullptr) << name;
        EXPECT_EQ(std::count(guids.begin(), guids.end(), guid->Guid()), 0) << name << " repeats a guid";
        guids.push_back(guid->Guid());
    }
    // Root 3 is First, after Config, NoGuid and HiddenCopy. HiddenCopy comes earlier with the same
    // guid but is inactive, so it gets a new one, and so does the later Copy.
    EXPECT_EQ(level.RootAt(3).GetComponent<game::MapGuid>()->Guid(), "same")
        << "the first active holder keeps its guid";
    // The numbers follow the list of names above, so 0, 1 and 3 are NoGuid, HiddenCopy and Copy,
    // whose guids were newly set.
    EXPECT_TRUE(log.Contains("set guid " + guids[0] + " for NoGuid"));
    EXPECT_TRUE(log.Contains("set guid " + guids[1] + " for HiddenCopy"));
    EXPECT_TRUE(log.Contains("set guid " + guids[3] + " for Copy"));
    EXPECT_EQ(level.Find("Scenery")->GetComponent<game::MapGuid>(), nullptr);

    config.Remove();
    // Starts at 1 because root 0 is the configuration object itself.
    for (size_t i = 1; i < level.RootCount(); ++i)
        EXPECT_EQ(level.RootAt(i).GetComponent<game::MapGuid>(), nullptr);
}

} // namespace
