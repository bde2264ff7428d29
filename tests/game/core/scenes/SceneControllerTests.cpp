/*
 * Checks how the scene controller picks a level, shows a loading view and drives a load, with a
 * real scene manager over in-memory scenes. A test that loads something first enters a starting
 * scene through the scene manager itself, then calls the controller and runs frames until the
 * effect shows, since a load completes over later frames. GoogleTest builds a new fixture for each
 * test, so scenes, level indices and views do not carry over between tests. The rows of the travel
 * table do share one fixture.
 */
#include "game/core/scenes/SceneController.h"

#include "SceneFixture.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace {

using scenes_test::IslandsConfig;
using scenes_test::LoadingViews;
using scenes_test::SceneWorld;

class SceneControllerTest : public ::testing::Test {
protected:
    static constexpr float kCloudsOn = 0.5f;

    SceneWorld world;
    IslandsConfig islands;
    LoadingViews views{kCloudsOn};
    // Declared last because it is built from the members above: C++ constructs members in
    // declaration order and destroys them in reverse, so the controller goes away before the
    // objects it was given.
    game::SceneController controller{world.scenes, world.kernel, islands.config, views.loading, views.clouds};
};

struct TravelRow {
    const char *name;
    std::vector<std::string> order;
    const char *from;
    // Used directly as the index into the order: with two entries, 1 selects the second.
    int prevLevel;
    const char *expectedScene;
    int expectedLastIndex;
    const char *expectedLog; // "" for none
};

TEST_F(SceneControllerTest, TravelLevelIndexRules) {
    // An index inside the order is used as given, while 2 with two entries and -3 both fall back
    // to entry 0. A path entry is reduced to its bare scene name. With an empty order the next
    // build scene is taken: game_level leads to island_01, and island_02, the last one, wraps to
    // game_level and not to the boot scene.
    const std::vector<TravelRow> rows = {
        {"in range", {"island_01", "island_02"}, "game_level", 1, "island_02", 1, ""},
        {"equal to the count", {"island_01", "island_02"}, "game_level", 2, "island_01", 0, ""},
        {"negative", {"island_01", "island_02"}, "game_level", -3, "island_01", 0, ""},
        {"path entry", {"content/scenes/island_02.json", "island_01"}, "game_level", 0, "island_02", 0, ""},
        {"bare name", {"island_02", "island_01"}, "game_level", 0, "island_02", 0, ""},
        {"empty order from the last build scene",
         {},
         "island_02",
         0,
         "game_level",
         0,
         "SceneController error : scenesOrder in GameConfig empty"},
        {"empty order from the main level",
         {},
         "game_level",
         0,
         "island_01",
         0,
         "SceneController error : scenesOrder in GameConfig empty"},
        {"unknown entry",
         {"../../save/gamedata"},
         "game_level",
         0,
         "island_01",
         0,
         "[SceneController] scenesOrder entry \"../../save/gamedata\" is not a build scene"},
        {"boot scene entry",
         {"island_01", "game"},
         "game_level",
         1,
         "island_01",
         0,
         "[SceneController] scenesOrder entry \"game\" is not a level"},
    };
    for (const TravelRow &row : rows) {
        SCOPED_TRACE(row.name);
        islands.SetOrder(row.order);
        world.Enter(row.from);
        // Capture starts after the starting scene is entered, so only messages from the travel
        // itself are counted.
        engine::LogCapture log;
        controller.LoadTravelLevel(row.prevLevel);
        ASSERT_TRUE(world.RunUntil([&] { return world.ActiveName() == row.expectedScene; }))
            << "active scene is " << world.ActiveName();
        EXPECT_EQ(controller.LastLevelIndex(), row.expectedLastIndex);
        if (std::string(row.expectedLog).empty()) {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(log.Contains(row.expectedLog));
        }
    }
}

TEST_F(SceneControllerTest, SceneFlagsFollowTheActiveSceneThroughAdditiveLoads) {
    world.Enter("island_01");
    EXPECT_TRUE(controller.IsTravelLevel());
    EXPECT_FALSE(controller.IsMainLevel());

    // An additive load brings in a second scene without making it active. The flags must follow
    // the active scene, not the one loaded last.
    world.scenes.LoadScene("game", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world.RunUntil([&] { return world.scenes.GetSceneByName("game") != nullptr; }));
    EXPECT_EQ(world.ActiveName(), "island_01");
    EXPECT_TRUE(controller.IsTravelLevel());
    EXPECT_FALSE(controller.IsMainLevel());

    world.Enter("game_level");
    EXPECT_FALSE(controller.IsTravelLevel());
    EXPECT_TRUE(controller.IsMainLevel());
}

TEST_F(SceneControllerTest, BootLoadShowsTheLoadingViewWithoutDelay) {
    world.Enter("game");
    controller.LoadGameLevel();
    EXPECT_TRUE(views.loadingObject.ActiveSelf());
    EXPECT_FALSE(views.cloudsObject.ActiveSelf());
    EXPECT_EQ(controller.CurrentLoad(), nullptr) << "the routine waits one frame first";
    // One frame lets the routine start the load; there is no clip to wait for on this path.
    world.RunFrames(1);
    ASSERT_NE(controller.CurrentLoad(), nullptr);
    EXPECT_EQ(controller.CurrentLoad()->SceneName(), "game_level");
    ASSERT_TRUE(world.RunUntil([&] { return world.ActiveName() == "game_level"; }, 5));
}

TEST_F(SceneControllerTest, LevelLoadShowsCloudsAndWaitsForTheClipInUnscaledTime) {
    islands.SetOrder({"island_01"});
    world.Enter("game_level");
    world.kernel.GetTime().SetTimeScale(0.0f); // a paused game must still travel
    controller.LoadTravelLevel(0);
    EXPECT_TRUE(views.cloudsObject.ActiveSelf());
    EXPECT_FALSE(views.loadingObject.ActiveSelf());
    EXPECT_TRUE(views.animator->IsTriggerSet("cloudsOn"));

    const double asked = world.kernel.GetTime().UnscaledTime();
    // Scaled time stands still here, so a wait measured in it would outlast the frame limit and
    // fail this assertion.
    ASSERT_TRUE(world.RunUntil([&] { return controller.CurrentLoad() != nullptr; }));
    const double waited = world.kernel.GetTime().UnscaledTime() - asked;
    EXPECT_GE(waited, kCloudsOn);
    // The wait can end up to two steps late because it is only checked once per frame: with a 0.5
    // clip and a 0.1 step the accepted range is 0.5 to 0.7.
    EXPECT_LE(waited, kCloudsOn + 2 * SceneWorld::kStep + 1e-9);
    ASSERT_TRUE(world.RunUntil([&] { return world.ActiveName() == "island_01"; }));
}

TEST_F(SceneControllerTest, ActivationIsAllowedOnceProgressReachesNinetyPercent) {
    world.Enter("game");
    controller.LoadGameLevel();
    world.RunFrames(1);
    auto load = controller.CurrentLoad();
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->AllowActivation()) << "activation is held back at the start";
    // The scene manager holds a read scene at 0.9 until activation is allowed.
    ASSERT_TRUE(world.RunUntil([&] { return load->Progress() >= 0.9f || load->IsDone(); }, 5));
    // Nothing in the test allows activation, so reaching the done state shows that the controller
    // did it.
    ASSERT_TRUE(world.RunUntil([&] { return load->IsDone(); }, 5));
    EXPECT_FALSE(load->HasFailed());
    EXPECT_EQ(world.ActiveName(), "game_level");
}

TEST_F(SceneControllerTest, OverlayIsHiddenDuringTheLoadAndShownAgainOnRequest) {
    // Replaces the empty boot scene before it is entered, so the load reads the overlay object
    // from the new text.
    world.AddScene("game", R"([{"name": "VexoltUI", "components": [{"type": "VexoltUI"}]}])");
    world.Enter("game");
    engine::SceneObject *overlay = world.scenes.GetSceneByName("game")->Find("VexoltUI");
    ASSERT_NE(overlay, nullptr);

    // Additive mode keeps the boot scene loaded, which the raw overlay pointer relies on for the
    // rest of the test.
    controller.LoadLevel("game_level", engine::LoadSceneMode::Additive);
    world.RunFrames(1);
    EXPECT_FALSE(overlay->ActiveSelf()) << "hidden while loading";
    ASSERT_TRUE(world.RunUntil([&] { return world.scenes.GetSceneByName("game_level") != nullptr; }));
    world.RunFrames(2);
    EXPECT_FALSE(overlay->ActiveSelf()) << "the load does not show it again";

    controller.CheckShowVexoltUI();
    EXPECT_TRUE(overlay->ActiveSelf());
}

TEST_F(SceneControllerTest, NamesOutsideTheBuildListAreNeverLoaded) {
    world.Enter("game");
    engine::LogCapture log;
    controller.LoadLevel("../../../tmp/x");
    // A valid load also has no current operation right after the call, so frames must pass before
    // a null result proves that nothing was started.
    world.RunFrames(3);
    EXPECT_EQ(controller.CurrentLoad(), nullptr);
    EXPECT_EQ(world.ActiveName(), "game");
    EXPECT_TRUE(log.Contains("[SceneController] LoadLevel: \"../../../tmp/x\" is not a build scene"));
}

TEST_F(SceneControllerTest, ResetGoesToLevelOneOnTheMainLevel) {
    world.Enter("island_01");
    // Starts away from 1 so that the reset is visible. The analytics index is one higher than the
    // level index, hence 2 below.
    controller.SetCurrentLevelIndex(4);
    controller.Reset();
    EXPECT_EQ(controller.CurrentLevelIndex(), 1);
    EXPECT_EQ(controller.CurrentLevelIndexForAnalytics(), 2);
    ASSERT_TRUE(world.RunUntil([&] { return world.ActiveName() == "game_level"; }));
}

TEST_F(SceneControllerTest, BuildScenesExceptTheBootSceneInBuildOrder) {
    EXPECT_EQ(controller.GetAllGameScenesInBuild(), (std::vector<std::string>{"game_level", "island_01", "island_02"}));
}

} // namespace
