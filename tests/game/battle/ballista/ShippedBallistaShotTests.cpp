// A ballista salvo on the first island as a player sees it: the aiming
// camera over the island, the red marker and the yellow arc from the
// ballista to it, in an offscreen frame saved as
// <build>/screens/ballista_salvo.png.

#include "game/battle/ballista/ShippedBallistaLevel.h"
#include "game/screens/support/ScreenShot.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace shipped_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotRgb;

bool IsMarkerRed(ShotRgb c) {
    return c.r > 150 && c.g < 110 && c.b < 110;
}
bool IsArcYellow(ShotRgb c) {
    return c.r > 170 && c.g > 140 && c.b < 120;
}

// The frame's colour nearest to `at` that passes `isWanted`, within a few
// pixels: the drawn line is thin and the projection rounds.
bool HasNear(const screens_test::ShotFrame &frame, glm::vec2 at, int radius, bool (*isWanted)(ShotRgb), ShotRgb &seen) {
    seen = frame.At(at);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (isWanted(frame.At(at + glm::vec2(dx, dy))))
                return true;
    return false;
}

using ShippedBallistaShot = ShippedBallistaLevel;

TEST_F(ShippedBallistaShot, TheMarkerAndTheArcOfASalvoOverTheIsland) {
    std::string error;
    if (!ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    engine::Scope *main = StartMainLevelWithBallista();
    ASSERT_NE(main, nullptr);
    engine::Scope *level = TravelToFirstIsland(*main);
    ASSERT_NE(level, nullptr);
    game::GameEntity *ballista = Ballista(*level);
    ASSERT_NE(ballista, nullptr);
    auto &system = level->Resolve<game::BallistaAddedReactiveSystem>();
    system.ActivateAnyBallista();
    RunFrames(300); // the camera blends to the aiming camera and settles
    ASSERT_TRUE(system.IsInAttackProcess());

    engine::SceneManager &scenes = *services.scenes;
    engine::Camera *camera = engine::Camera::Main(scenes);
    ASSERT_NE(camera, nullptr);
    engine::UiEventSystem events(scenes);
    const screens_test::ShotFrame frame = ScreenShot::Take("ballista_salvo", scenes, events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);

    const glm::vec3 markerAt =
        camera->WorldToScreenPoint(ballista->ballista().Data->TargetIndicator()->GetTransform().Position());
    ShotRgb marker;
    EXPECT_TRUE(HasNear(frame, glm::vec2(markerAt), 4, IsMarkerRed, marker))
        << "the marker at its screen position " << Describe(marker);

    // The arc's inner points, away from both ends where the ballista and the marker sit.
    const std::vector<glm::vec3> &points = system.TrajectoryPoints();
    ASSERT_GE(points.size(), 10u);
    int yellow = 0;
    int probed = 0;
    for (size_t i = points.size() / 5; i < points.size() * 4 / 5; i += points.size() / 10) {
        const glm::vec3 at = camera->WorldToScreenPoint(points[i]);
        ShotRgb c;
        ++probed;
        if (HasNear(frame, glm::vec2(at), 4, IsArcYellow, c))
            ++yellow;
        else
            ADD_FAILURE() << "arc point " << i << " at (" << at.x << ", " << at.y << ") is " << Describe(c);
    }
    EXPECT_EQ(yellow, probed) << "the arc along its line";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
