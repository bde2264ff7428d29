// The target markers on the shipped main level as a player sees them: a
// common marker bobbing above a building site in view, and the border arrow of a
// tutorial marker whose goal is behind the camera, in an offscreen frame
// saved as <build>/screens/missions_markers.png.

#include "game/buildings/ShippedLevelFixture.h"
#include "game/screens/support/ScreenShot.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/IBuildingsController.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/IndicatorRenderer.h"
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/missions/TargetIndicatorView.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScreenEdgeIndicator.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace shipped_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotRgb;

class ShippedMarkersShot : public ShippedLevel {
protected:
    engine::Scope *StartLevel() {
        LoadGame();
        engine::Scope *level = nullptr;
        RunUntil([&] {
            level = LevelScopeWith<game::ITargetIndicatorsController>();
            return level != nullptr &&
                   level->Resolve<game::IBuildingsController>().GetBuildingByBuildingDataId("Castle") != nullptr;
        });
        // The camera introduction moves the camera until the level is prepared.
        if (level != nullptr) {
            auto &battle = level->Resolve<game::IBattleController>();
            EXPECT_TRUE(RunUntil([&] { return battle.IsLevelPrepareComplete(); }, 600)) << "the level never got ready";
        }
        RunFrames(30);
        return level;
    }
};

TEST_F(ShippedMarkersShot, ACommonMarkerAboveABuildingAndATutorialArrowAtTheEdgeTowardAGoalBehind) {
    std::string error;
    if (!ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr);
    engine::SceneManager &scenes = *services.scenes;
    engine::Camera *camera = engine::Camera::Main(scenes);
    ASSERT_NE(camera, nullptr);
    // The chain's first build mission, in the common style, over its open site.
    const game::MissionsData *table = level->Resolve<game::GameConfig>().GetMissionsData();
    ASSERT_NE(table, nullptr);
    const auto row = std::find_if(table->MissionsDatas.begin(), table->MissionsDatas.end(),
                                  [](const game::MissionData &r) { return r.MissionType == "BuildBuilding_X"; });
    ASSERT_NE(row, table->MissionsDatas.end());
    game::MissionData commonRow = *row;
    commonRow.ArrowType = "Common";
    auto &build = level->Resolve<game::MissionBuildBuildingX>();
    build.SetMissionData(commonRow);
    build.Initialize();
    auto *common = dynamic_cast<game::TargetIndicatorUnlockView *>(build.Indicator());
    ASSERT_NE(common, nullptr);
    RunFrames(3);
    // The camera, which follows the leader, is turned aside toward the site
    // for the picture; the arrows are then placed for that pose.
    engine::Transform &eye = camera->GetTransform();
    for (int step = 0; step < 40; ++step) {
        const glm::vec3 at = camera->WorldToScreenPoint(common->GetTransform().Position());
        if (at.x < ScreenShot::kWidth * 0.6f)
            break;
        eye.SetPosition(eye.Position() + eye.Right() * 0.5f);
    }

    auto &markers = level->Resolve<game::ITargetIndicatorsController>();
    // Behind the camera and to its left: its arrow goes to the left edge.
    engine::SceneObject &behind = scenes.CreateObject("GoalBehind");
    behind.GetTransform().SetPosition(eye.Position() - eye.Forward() * 15.0f - eye.Right() * 12.0f);
    game::TargetIndicatorView *tutorial = markers.CreateIndicator(behind.GetTransform());
    ASSERT_NE(tutorial, nullptr);
    auto *renderer = level->TryResolve<game::IndicatorRenderer>();
    ASSERT_NE(renderer, nullptr);
    renderer->UpdateIndicators();

    const auto *commonEdge = common->GetComponent<engine::ScreenEdgeIndicator>();
    const auto *tutorialEdge = tutorial->GetComponent<engine::ScreenEdgeIndicator>();
    ASSERT_TRUE(commonEdge != nullptr && tutorialEdge != nullptr);
    EXPECT_FALSE(commonEdge->IsArrowVisible()) << "the site is in view";
    ASSERT_TRUE(tutorialEdge->IsArrowVisible());
    EXPECT_LT(tutorialEdge->ArrowPosition().x, ScreenShot::kWidth * 0.25f) << "toward the goal, on the left";

    engine::UiEventSystem events(scenes);
    const screens_test::ShotFrame frame = ScreenShot::Take("missions_markers", scenes, events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);

    // The arrow's head over the site, blue as the common style is.
    const engine::Transform *head = common->GetTransform().Find("Look/Head");
    ASSERT_NE(head, nullptr);
    const glm::vec3 headAt = camera->WorldToScreenPoint(head->Position());
    const ShotRgb arrow = frame.At(glm::vec2(headAt));
    EXPECT_TRUE(arrow.b > arrow.r + 60 && arrow.b > arrow.g) << "the marker over the site " << Describe(arrow);

    // The tutorial's border arrow, yellow, at the left edge.
    const ShotRgb edge = frame.At(tutorialEdge->ArrowPosition());
    EXPECT_TRUE(edge.r > 180 && edge.g > 140 && edge.b < 110) << "the border arrow " << Describe(edge);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
