// The three-dimensional travel map over a row of ten castles built in code,
// with the shipped star row on each castle.

#include "game/battle/CastleMapView.h"
#include "game/battle/MapTravelView.h"

#include "game/core/level/LevelFixture.h"
#include "game/screens/support/ScreensFixture.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/NullSceneController.h"
#include "game/screens/common/UiStarsView.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SplineMorph.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using level_test::FakeGameData;

// The activation test measures the camera's step from this point, so SetUp and the expected
// positions must share it.
const glm::vec3 kCameraStart{4.0f, 30.0f, -20.0f};

class MapTravelViewTest : public ScreensFixture, public ::testing::Test {
protected:
    // Castle 0 is home and is not attacked, which leaves children 1 to 9 as targets.
    static constexpr int kCastles = 10;

    void SetUp() override {
        // The controller is filled before the castles' animators receive it. The trigger has to be
        // a known parameter, since the border test reads it back as the animator's last trigger.
        castleController.AddParameter(
            {game::MapTravelView::CastleUpdateTrigger, engine::AnimatorParameterType::Trigger});
        castleController.AddState({"Idle", "", 1.0f, "", ""});
        engine::SceneObject &cameraObject = scenes->CreateObject("MapCamera");
        cameraObject.GetTransform().SetPosition(kCameraStart);
        cameraObject.GetTransform().SetEulerAngles({40.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        engine::SceneObject &root = scenes->CreateObject("Castles");
        // The castles are added in order, so castles[i] is child i under the root. The tests use
        // one number for both.
        for (int i = 0; i < kCastles; ++i)
            castles.push_back(&AddCastle(root.GetTransform(), "Castle" + std::to_string(i)));

        // Inactive while it is wired, as a loaded scene would have it.
        engine::SceneObject &mapObject = scenes->CreateObject("Map");
        mapObject.SetActive(false);
        map = &mapObject.AddComponent<game::MapTravelView>();
        map->cameraMap = camera;
        map->castlesRoot = &root.GetTransform();
        map->Construct(gameData, sceneController);
        mapObject.SetActive(true);
    }

    // Builds a castle with all its optional parts, so a test that needs one missing sets that
    // reference to null afterwards.
    game::CastleMapView &AddCastle(engine::Transform &root, const std::string &name) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&root, false);
        object.AddComponent<engine::Animator>().SetController(&castleController);
        auto &castle = object.AddComponent<game::CastleMapView>();
        castle.enemyView = &Child(object, "Enemy");
        castle.playerView = &Child(object, "Player");
        castle.canvasSelectRoot = &Child(object, "Select");
        engine::SceneObject &border = Child(object, "Border");
        auto &morph = border.AddComponent<engine::SplineMorph>();
        // The border test derives its timing from this: 2 s of cycle plus 1 s of waiting makes 3
        // s.
        morph.cycleDuration = 2.0f;
        // Two outlines that differ in the x of their second point, 1 and 2, so the morph has
        // something to move between.
        morph.shapes = {{{{0, 0, 0}, {1, 0, 0}}}, {{{0, 0, 0}, {2, 0, 0}}}};
        castle.borderRoot = &border;
        castle.stars = PlaceView<game::UiStarsView>(game::ui_templates::StarsView, &object.GetTransform());
        return castle;
    }

    engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
        engine::SceneObject &child = scenes->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    // Reads the object's own flag, so an inactive parent does not change the answer.
    static bool Shown(const engine::ObjectRef<engine::SceneObject> &object) { return object->ActiveSelf(); }
    // Counts stars active in the hierarchy, unlike Shown, so a hidden star row gives 0 whatever
    // its stars' own flags say. The castle must have its stars reference set.
    static int LitStars(const game::CastleMapView &castle) {
        int lit = 0;
        for (const auto &star : castle.stars->starsAnimators)
            lit += star->GameObject().ActiveInHierarchy() ? 1 : 0;
        return lit;
    }

    engine::AnimatorController castleController;
    FakeGameData gameData;
    game::NullSceneController sceneController{true};
    engine::Camera *camera = nullptr;
    std::vector<game::CastleMapView *> castles;
    game::MapTravelView *map = nullptr;
};

// Here `child` is the expected target's position under the castles root, and `cameraForward` is
// the expected change of the camera's z.
struct ActivateCase {
    const char *name;
    int levelIndex;
    int child;
    float cameraForward;
};

void PrintTo(const ActivateCase &row, std::ostream *os) {
    *os << row.name;
}

// Uses WithParamInterface rather than TestWithParam because MapTravelViewTest already derives from
// testing::Test, which must not be inherited twice.
class MapTravelViewActivate : public MapTravelViewTest, public ::testing::WithParamInterface<ActivateCase> {};

TEST_P(MapTravelViewActivate, MarksTheCastleToAttackAndShowsTheOnesBeforeItAsThePlayers) {
    const ActivateCase &row = GetParam();
    game::CastleMapView *target = map->ActivateCastle(row.levelIndex, true);
    ASSERT_EQ(target, castles[static_cast<size_t>(row.child)]);
    // The step runs along world z, not along the camera's own forward direction, although the
    // camera is pitched by 40 degrees.
    EXPECT_EQ(camera->GetTransform().Position(), kCameraStart + glm::vec3(0.0f, 0.0f, row.cameraForward));
    for (int c = 0; c < kCastles; ++c) {
        const game::CastleMapView &castle = *castles[static_cast<size_t>(c)];
        SCOPED_TRACE(c);
        // For level index 5 the target is child 6: castles 0 to 5 show the player's side, 6 to 9
        // the enemy's, and castle 6 alone has the marker and the border.
        EXPECT_EQ(Shown(castle.playerView), c < row.child);
        EXPECT_EQ(Shown(castle.enemyView), c >= row.child);
        EXPECT_EQ(Shown(castle.canvasSelectRoot), c == row.child);
        EXPECT_EQ(Shown(castle.borderRoot), c == row.child);
    }
}

// The expected children fit index + 1 while that is below 10, and (index + 1) mod 10 + 1 after
// that, with a result of 10 sent back to 1. Index 16 gives 17 mod 10 + 1 = 8; index 18 gives 19
// mod 10 + 1 = 10, past the last child 9, and so 1. Test names are built from the index because
// the row names contain spaces and commas, so an index must not appear twice.
INSTANTIATE_TEST_SUITE_P(
    TenCastles, MapTravelViewActivate,
    ::testing::Values(ActivateCase{"first island, home castle before it", 0, 1, 0.0f},
                      ActivateCase{"child 6 opens the second group: camera 300 forward", 5, 6, 300.0f},
                      ActivateCase{"last island wraps past home to child 1", 9, 1, 0.0f},
                      ActivateCase{"wrap that would land past the end goes to child 1", 18, 1, 0.0f},
                      ActivateCase{"second lap", 19, 1, 0.0f}, ActivateCase{"second lap, child 8", 16, 8, 300.0f}),
    [](const auto &info) { return "Index" + std::to_string(info.param.levelIndex); });

TEST_F(MapTravelViewTest, CastleIndexAlwaysNamesAnExistingCastleOtherThanHome) {
    // Running to 4 * n covers several wraps, up to index 39 for ten castles. With n = 2 the one
    // valid answer is child 1.
    for (int n : {2, 3, 7, 10})
        for (int index = 0; index < 4 * n; ++index) {
            const int child = game::MapTravelView::CastleChildIndex(index, n);
            EXPECT_GE(child, 1) << index << " of " << n;
            EXPECT_LT(child, n) << index << " of " << n;
        }
}

TEST_F(MapTravelViewTest, WithoutACastleBesidesHomeThereIsNoneToAttackAndALogLine) {
    engine::LogCapture log;
    EXPECT_EQ(game::MapTravelView::CastleChildIndex(0, 1), -1);
    EXPECT_EQ(game::MapTravelView::CastleChildIndex(0, 0), -1);
    engine::SceneObject &lonely = scenes->CreateObject("Lonely");
    AddCastle(lonely.GetTransform(), "Home");
    map->castlesRoot = &lonely.GetTransform();
    EXPECT_EQ(map->ActivateCastle(0, true), nullptr);
    EXPECT_TRUE(log.Contains("no castle to attack for level index 0 among 1 castles"));

    bool completed = false;
    // No time is advanced here, so the callback must run inside the call itself.
    map->ShowMapExpandBorder(0, [&] { completed = true; });
    EXPECT_TRUE(completed) << "the caller still goes on";
}

TEST_F(MapTravelViewTest, PlayerCastlesShowTheirSavedStarsAndOthersNone) {
    // Stars are saved by level index, and castle c stands for level index c - 1: key 0 belongs to
    // castle 1 and key 2 to castle 3. Activating index 4 targets castle 5, so castles 1 to 4 are
    // the player's.
    gameData.gameData->CompleteLevelStarsCount->Set(0, 3);
    gameData.gameData->CompleteLevelStarsCount->Set(2, 1);
    map->ActivateCastle(4, false);
    EXPECT_FALSE(castles[0]->stars->GameObject().ActiveSelf()) << "home has no level index";
    EXPECT_EQ(LitStars(*castles[1]), 3);
    EXPECT_FALSE(castles[2]->stars->GameObject().ActiveSelf()) << "level index 1 has no stars saved";
    EXPECT_EQ(LitStars(*castles[3]), 1);
    // Castle 4 is the player's but has no stars saved for level index 3; castles 5 to 9 are still
    // the enemy's.
    for (size_t c = 4; c < castles.size(); ++c)
        EXPECT_FALSE(castles[c]->stars->GameObject().ActiveSelf()) << c;
    // Turned to the map camera.
    const glm::vec3 facing = castles[1]->stars->GetTransform().Forward();
    // A dot product of 1 means that the stars look the same way as the camera; a row turned to
    // look back at it would give -1.
    EXPECT_NEAR(glm::dot(facing, camera->GetTransform().Forward()), 1.0f, 1e-4f);
}

TEST_F(MapTravelViewTest, ACastleWithoutStarsOrBorderIsHandled) {
    // Saved stars for castle 1 make sure there is something to show when its star row is missing.
    gameData.gameData->CompleteLevelStarsCount->Set(0, 2);
    for (game::CastleMapView *castle : castles) {
        castle->stars = nullptr;
        castle->borderRoot = nullptr;
        castle->canvasSelectRoot = nullptr;
    }
    engine::LogCapture log;
    ASSERT_EQ(map->ActivateCastle(1, true), castles[2]);
    EXPECT_TRUE(Shown(castles[1]->playerView));

    bool completed = false;
    map->ShowMapExpandBorder(1, [&] { completed = true; });
    EXPECT_TRUE(completed) << "without a spline morph the presentation ends at once";
    // The missing parts count as a valid setup, so none of them may log an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MapTravelViewTest, BorderExpansionCompletesAfterTheCycleAndOneSecondOfUnscaledTime) {
    gameData.gameData->CompleteLevelStarsCount->Set(2, 3);
    time.SetTimeScale(0.0f);
    // A counter rather than a flag, so the last check can tell a second call from the first.
    int completed = 0;
    map->ShowMapExpandBorder(2, [&] { ++completed; });

    game::CastleMapView &castle = *castles[3];
    // The literal pins the trigger's text, which SetUp takes from the constant.
    EXPECT_EQ(castle.GetComponent<engine::Animator>()->LastTrigger(), "castleUpdate");
    EXPECT_TRUE(Shown(castle.playerView));
    EXPECT_FALSE(Shown(castle.enemyView));
    EXPECT_FALSE(Shown(castle.canvasSelectRoot)) << "no selection marker";
    EXPECT_TRUE(castle.borderRoot->GetComponent<engine::SplineMorph>()->IsCycling());
    EXPECT_TRUE(castle.stars->GameObject().ActiveSelf());

    // Stops 0.1 s short of the 3 s, and the next 0.2 s goes 0.1 s past it, so rounding in the 0.05
    // s steps cannot tip either check.
    Seconds(2.9f, 0.05f);
    EXPECT_EQ(completed, 0) << "the 2 s cycle plus 1 s is not over";
    Seconds(0.2f, 0.05f);
    EXPECT_EQ(completed, 1) << "time scale 0 does not hold it back";
    EXPECT_EQ(LitStars(castle), 3) << "the stars came with their animation";
    Seconds(1.0f, 0.05f);
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace screens_test
