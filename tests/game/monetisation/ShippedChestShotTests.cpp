// A reward chest on the shipped main level as a player sees it: the spot by
// the sawmill shows its first chest once the sawmill is up, in an offscreen
// frame saved as <build>/screens/chest_spot.png, and the same point shows the
// ground again once the chest is taken.

#include "game/buildings/ShippedLevelFixture.h"
#include "game/screens/support/ScreenShot.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/monetisation/RwChestPlacementItemData.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace shipped_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotRgb;

class ShippedChestShot : public ShippedLevel {
protected:
    engine::Scope *StartLevel() { return StartPreparedLevel<game::IBattleController>(30); }

    static game::RwChestPlacement *SpotOf(engine::SceneManager &scenes, const game::BuildingView &building) {
        for (game::RwChestPlacement *spot : scenes.FindObjectsOfType<game::RwChestPlacement>(true))
            if (spot->requiredBuildingToActivate.Get() == &building)
                return spot;
        return nullptr;
    }
};

// The chest's wood is a warm brown; the lawn and the path round it are not.
bool IsChestWood(ShotRgb c) {
    return c.r > c.g + 25 && c.g > c.b + 10 && c.r > 90;
}

TEST_F(ShippedChestShot, TheSawmillsSpotShowsItsFirstChestWhereThePlayerStands) {
    std::string error;
    if (!ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr);
    engine::SceneManager &scenes = *services.scenes;
    game::BuildingView *sawmill = level->Resolve<game::IBuildingsController>().GetBuildingByBuildingDataId("Sawmill");
    ASSERT_NE(sawmill, nullptr);
    game::RwChestPlacement *spot = SpotOf(scenes, *sawmill);
    ASSERT_NE(spot, nullptr);
    ASSERT_FALSE(spot->IsActive);

    // Built, then handed a record of a showing first chest: it shows at once
    // rather than after the cooldown of the real settings.
    sawmill->LevelUp(0);
    spot->SetData(game::RwChestVo{0, true, 0.0f});
    RunFrames(3);
    ASSERT_TRUE(spot->IsActive);
    const game::RwChestPlacementItemData *chest = spot->GetRwPlacementItemData();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(chest->GameObject().ActiveInHierarchy());
    const engine::Transform *body =
        chest->GetTransform().Find(chest->GetTransform().GetChild(0).GameObject().Name() + "/Body");
    ASSERT_NE(body, nullptr);

    engine::Camera *camera = engine::Camera::Main(scenes);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 at = camera->WorldToScreenPoint(body->Position());
    ASSERT_TRUE(at.z > 0.0f && at.x > 0.0f && at.x < ScreenShot::kWidth && at.y > 0.0f && at.y < ScreenShot::kHeight)
        << "the chest is in view at " << at.x << ", " << at.y;

    engine::UiEventSystem events(scenes);
    const screens_test::ShotFrame shown = ScreenShot::Take("chest_spot", scenes, events, *services.content);
    ASSERT_EQ(shown.width, ScreenShot::kWidth);
    const ShotRgb chestColour = shown.At(glm::vec2(at));
    EXPECT_TRUE(IsChestWood(chestColour)) << "the chest at its screen point " << Describe(chestColour);

    // Taken: the chest goes at once and the same point shows what lies behind it.
    spot->Collect();
    RunFrames(2);
    const screens_test::ShotFrame taken = ScreenShot::Take("chest_spot_taken", scenes, events, *services.content);
    const ShotRgb after = taken.At(glm::vec2(at));
    EXPECT_FALSE(IsChestWood(after)) << "the spot after the chest was taken " << Describe(after);
    EXPECT_GT(std::abs(after.r - chestColour.r) + std::abs(after.g - chestColour.g) + std::abs(after.b - chestColour.b),
              60)
        << Describe(after) << " against " << Describe(chestColour);
}

} // namespace
} // namespace shipped_test
