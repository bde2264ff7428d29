/*
 * Checks how SceneManager reads its build list and loads, replaces and keeps scenes. The fixture
 * adds small scene files and a build list, and each load is then driven by calling world.Frame
 * until its operation is done. Recorder components write their hooks to the journal, while events
 * collects the manager's own signals, so the tests can compare the order of ending and starting.
 * The last test leaves the fixture aside and reads the content directory on disk.
 */
#include "SceneTestTypes.h"

#include "engine/kernel/Log.h"
#include "platform/DirectoryContentFiles.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene_test;

namespace {

class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any scene is loaded, because recorders made by a load have no other way to be
        // handed this journal.
        Recorder::DefaultJournal() = &journal;
        // The position in this array is the build index. The last entry has no file behind it,
        // which gives a listed scene that cannot be read.
        world.files.Add("scenes/build.json", R"({"scenes": ["scenes/game.json", "scenes/game_level.json",
                                                           "scenes/islands/island_01.v2.json", "scenes/missing.json"]})");
        world.files.Add("scenes/game.json",
                        R"({"objects": [{"name": "Services", "components": [{"type": "Recorder"}]}]})");
        world.files.Add("scenes/game_level.json", R"({"objects": [
            {"name": "Level", "components": [{"type": "Recorder"}, {"type": "Holder", "fields": {"target": "Spawn"}}]},
            {"name": "Spawn"}]})");
        world.files.Add("scenes/islands/island_01.v2.json", R"({"objects": [{"name": "Island"}]})");
        ASSERT_TRUE(world.scenes->LoadBuildList());
    }
    void TearDown() override {
        // Ends the manager while journal and events are still alive. The world is declared first
        // and so would be destroyed last, after both vectors that the ending scenes write to.
        world.scenes.reset();
        Recorder::DefaultJournal() = nullptr;
    }
    // Frames until the load is done (at most `limit`); the count taken.
    int RunUntilDone(SceneLoadOperation &op, int limit = 10) {
        // An operation that is already done gives 0. One that never finishes gives the limit, so
        // callers still have to check the operation itself.
        int frames = 0;
        while (!op.IsDone() && frames < limit) {
            world.Frame();
            ++frames;
        }
        return frames;
    }

    World world;
    std::vector<std::string> journal;
    std::vector<std::string> events; // outlives the manager, whose end unloads scenes
};

TEST(SceneNames, LastSegmentUpToFirstDot) {
    struct Row {
        const char *path;
        const char *name;
    };
    // The second row has two dots: the name ends at the first, so "island_01.v2.json" gives
    // "island_01". A space is kept, and a bare name comes back unchanged.
    for (Row row : {Row{"scenes/game.json", "game"}, Row{"scenes/islands/island_01.v2.json", "island_01"},
                    Row{"game_level", "game_level"}, Row{"content/scenes/Island 3.json", "Island 3"}}) {
        EXPECT_EQ(SceneManager::SceneNameFromPath(row.path), row.name) << row.path;
    }
}

TEST_F(SceneLoading, BuildListGivesNamesAndIndexes) {
    EXPECT_EQ(world.scenes->BuildSceneNames(),
              (std::vector<std::string>{"game", "game_level", "island_01", "missing"}));
    // Counted from zero in file order, so the third entry has index 2.
    EXPECT_EQ(world.scenes->BuildIndexOf("island_01"), 2);
    EXPECT_EQ(world.scenes->BuildIndexOf("scenes/game.json"), -1) << "a path is not a name";
}

TEST_F(SceneLoading, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
    auto op = world.scenes->LoadScene("game_level");
    op->SetAllowActivation(false);
    int completed = 0;
    // Counts the calls, so a signal sent twice would show as well as one never sent.
    op->Completed().Subscribe([&](SceneLoadOperation &) { ++completed; });
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    // Several frames, to show that the load waits at 0.9 for as long as activation is held back.
    for (int i = 0; i < 5; ++i) {
        world.Frame();
        EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
        EXPECT_FALSE(op->IsDone());
    }
    // A held scene is not yet counted by the manager.
    EXPECT_EQ(world.scenes->SceneCount(), 0u);
    // Allowing activation only lifts the hold; the scene comes up during the next frame.
    op->SetAllowActivation(true);
    EXPECT_FALSE(op->IsDone()) << "completion never comes inside a call";
    world.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->HasFailed());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    ASSERT_NE(world.scenes->ActiveScene(), nullptr);
    EXPECT_EQ(world.scenes->ActiveScene()->Name(), "game_level");
    EXPECT_EQ(world.scenes->ActiveScene()->BuildIndex(), 1);
}

TEST_F(SceneLoading, LoadCompletesInALaterFrameEvenWhenAllowed) {
    auto op = world.scenes->LoadScene("game");
    EXPECT_FALSE(op->IsDone());
    // At least one frame must pass, so a caller can subscribe to the operation after LoadScene
    // returns and still hear it complete.
    EXPECT_GE(RunUntilDone(*op), 1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(world.scenes->GetSceneByName("game"), nullptr);
}

TEST_F(SceneLoading, UnlistedNameFailsWithoutFileAccess) {
    for (const char *name : {"nowhere", "scenes/game.json", "../game", "game.json"}) {
        LogCapture log;
        int before = world.files.AccessCount();
        // A name outside the list fails inside the call, unlike a listed one, so the operation is
        // already done when returned.
        auto op = world.scenes->LoadScene(name);
        EXPECT_TRUE(op->IsDone()) << name;
        EXPECT_TRUE(op->HasFailed()) << name;
        // Runs a frame before comparing the counts, so a read put off until later would be caught
        // too.
        world.Frame();
        EXPECT_EQ(world.files.AccessCount(), before) << name;
        EXPECT_TRUE(log.Contains("is not in the build list")) << name;
        EXPECT_EQ(world.scenes->SceneCount(), 0u);
    }
}

TEST_F(SceneLoading, ListedButMissingFileFails) {
    LogCapture log;
    // The name is in the list, so the call itself accepts it; the failure shows only once frames
    // have run.
    auto op = world.scenes->LoadScene("missing");
    RunUntilDone(*op);
    EXPECT_TRUE(op->HasFailed());
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_EQ(world.scenes->SceneCount(), 0u);
}

TEST_F(SceneLoading, SingleLoadEndsOldScenesBeforeNewOnesStart) {
    auto first = world.scenes->LoadScene("game_level");
    RunUntilDone(*first);
    auto services = world.scenes->LoadScene("game", LoadSceneMode::Additive);
    RunUntilDone(*services);
    ASSERT_EQ(world.scenes->SceneCount(), 2u);
    EXPECT_EQ(world.scenes->ActiveScene()->Name(), "game_level") << "an additive load leaves the active scene";
    // A weak reference, so it can be asked after the reload whether the old scene still exists.
    ObjectRef<Scene> oldLevel = world.scenes->ActiveScene();

    // Subscribed after the first two loads, so only the signals of the replacing load are
    // collected.
    world.scenes->SceneUnloaded().Subscribe([&](Scene &s) { events.push_back("unloaded " + s.Name()); });
    world.scenes->SceneLoaded().Subscribe([&](Scene &s, LoadSceneMode) { events.push_back("loaded " + s.Name()); });
    journal.clear();
    // Without a mode the load is a single one: it ends both open scenes, including the one added
    // on top.
    auto again = world.scenes->LoadScene("game_level");
    RunUntilDone(*again);
    // One more frame, so that the new scene's OnStart and updates are in the journal.
    world.Frame();

    EXPECT_EQ(events, (std::vector<std::string>{"unloaded game_level", "unloaded game", "loaded game_level"}));
    EXPECT_FALSE(oldLevel) << "the old scene is gone";
    EXPECT_EQ(world.scenes->SceneCount(), 1u);
    std::vector<std::string> hooks;
    for (const auto &line : journal) {
        // The number of update lines depends on how many frames the load took, so they are dropped
        // before comparing.
        if (line.find("Update") == std::string::npos)
            hooks.push_back(line);
    }
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"Level.OnDisable", "Level.OnDestroy", "Services.OnDisable",
                                        "Services.OnDestroy", "Level.OnCreate", "Level.OnEnable", "Level.OnStart"}));
    // The last line shows that the new level also went through its update phases.
    EXPECT_EQ(journal.back(), "Level.OnLateUpdate");
}

TEST_F(SceneLoading, PersistentSceneSurvivesSingleLoads) {
    Scene &app = world.scenes->CreateScene("ProjectContext");
    world.scenes->KeepAcrossLoads(app);
    // Watches an object inside the kept scene, so a scene rebuilt under the same name would not
    // pass for the old one.
    ObjectRef<SceneObject> overlay = &app.CreateObject("Overlay");
    // Two loads are needed: the first adds a level beside the kept scene, and the second must
    // replace that level alone.
    for (const char *level : {"game_level", "island_01"}) {
        auto op = world.scenes->LoadScene(level);
        RunUntilDone(*op);
        world.Frame();
        EXPECT_TRUE(overlay) << "gone after loading " << level;
        EXPECT_EQ(world.scenes->ActiveScene()->Name(), level);
        EXPECT_EQ(world.scenes->SceneCount(), 2u) << "the level replaced the last one, the persistent scene stayed";
    }
}

TEST_F(SceneLoading, DestroyPendingOnAnEndedSceneIsHarmless) {
    auto op = world.scenes->LoadScene("game_level");
    RunUntilDone(*op);
    SceneObject *level = world.scenes->ActiveScene()->Find("Level");
    ASSERT_NE(level, nullptr);
    // Both the object and a component on it get a delayed destroy, and the scene is then replaced
    // with those requests on record.
    world.scenes->Destroy(*level, 0.05f);
    world.scenes->Destroy(*level->GetComponent<Holder>(), 0.05f);
    auto next = world.scenes->LoadScene("island_01");
    RunUntilDone(*next);
    // Keeps the clock running after the change of scene, so the old requests are handled while
    // their targets are gone.
    for (int i = 0; i < 5; ++i)
        world.Frame();
    EXPECT_EQ(world.scenes->ActiveScene()->Name(), "island_01");
}

TEST_F(SceneLoading, EachLoadIsAFreshCopyWithItsOwnRefs) {
    auto op = world.scenes->LoadScene("game_level");
    RunUntilDone(*op);
    // This reference and the holder pointer belong to the first copy and must not be used after
    // the second load.
    Scene &scene = *world.scenes->ActiveScene();
    Holder *holder = scene.FindObjectOfType<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->target.Get(), scene.Find("Spawn"));
    // Renames the live object only. If loads shared their data, the next search for "Level" would
    // find nothing.
    scene.Find("Level")->SetName("Changed");

    auto again = world.scenes->LoadScene("game_level");
    RunUntilDone(*again);
    Scene &reloaded = *world.scenes->ActiveScene();
    EXPECT_NE(reloaded.Find("Level"), nullptr) << "edits of a run never reach the next load";
    // The reference is resolved within the new copy, not carried over to the first copy's Spawn.
    EXPECT_EQ(reloaded.FindObjectOfType<Holder>()->target.Get(), reloaded.Find("Spawn"));
}

TEST_F(SceneLoading, BrokenBuildListIsReported) {
    // One good entry, then a number, a path that climbs out, and a path in another folder.
    world.files.Add("scenes/bad_build.json", R"({"scenes": ["scenes/a.json", 5, "../up.json", "other/a.json"]})");
    LogCapture log;
    // Bad entries do not fail the whole list: the good one is kept, the three others are reported,
    // and the names from SetUp are replaced.
    EXPECT_TRUE(world.scenes->LoadBuildList("scenes/bad_build.json"));
    EXPECT_EQ(world.scenes->BuildSceneNames(), (std::vector<std::string>{"a"}));
    ASSERT_EQ(world.resources.Report().Count(), 3u) << world.resources.Report().ToString();
    // The second problem points at the third array entry, since the pointer counts from zero:
    // "/scenes/2" is "../up.json".
    EXPECT_EQ(world.resources.Report().Problems()[1].pointer, "/scenes/2");
    EXPECT_FALSE(world.scenes->LoadBuildList("scenes/none.json"));
    EXPECT_TRUE(log.Contains("build list \"scenes/none.json\" is missing"));
}

TEST(ShippedBuildList, ListsTheBootAndMainScenes) {
    TypeRegistry registry;
    // Each object is handed to the one declared after it, and destruction runs in reverse, so what
    // is used outlives its user.
    DirectoryContentFiles files(CASTLE_CONTENT_DIR);
    Resources resources(files, registry);
    SceneManager scenes(resources);
    ASSERT_TRUE(scenes.LoadBuildList());
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
    std::vector<std::string> names = scenes.BuildSceneNames();
    // Stops the test on a short list, before names[0] is read.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "game") << "the run starts in the boot scene";
    EXPECT_NE(scenes.BuildIndexOf("game_level"), -1);
}

} // namespace
