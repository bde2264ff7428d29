// The shipped ballista under the program's own scopes: built on the main
// level, it travels to the first island with its guid, shows the skin of the
// saved ballista level there and fires a salvo whose marker stands inside
// its aiming boxes; no error line on the way.

#include "game/battle/ballista/ShippedBallistaLevel.h"

#include "game/battle/ballista/BallistaAddedReactiveSystem.h"
#include "game/battle/ballista/IBallistaService.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shipped_test {
namespace {

// The guids of the scene's ballistas: objects made from the ballista template.
std::vector<std::string> BallistaGuids(const nlohmann::json &scene) {
    return GuidsOf(
        scene, [](const nlohmann::json &object) { return object.value("template", "") == "Prefabs/Level/Ballista"; });
}

TEST(ShippedBallistaScenes, EveryIslandCarriesTheMainLevelsBallistaGuid) {
    const std::vector<std::string> main = BallistaGuids(SceneJson("game_level"));
    ASSERT_EQ(main.size(), 1u) << "one ballista on the main level";
    for (const char *island : {"island_1", "island_2", "island_3"})
        EXPECT_EQ(BallistaGuids(SceneJson(island)), main) << island;
}

bool IsInside(const game::BallistaTargetBounds &box, const glm::vec3 &point) {
    const glm::vec3 half = glm::abs(box.size) * 0.5f + glm::vec3(1e-3f);
    return glm::all(glm::lessThanEqual(glm::abs(point - box.center), half));
}

using ShippedBallista = ShippedBallistaLevel;

TEST_F(ShippedBallista, BuiltOnTheMainLevelItFiresOnTheFirstIsland) {
    engine::Scope *main = StartMainLevelWithBallista();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(mainZoneWasOn) << "the main level's zone stays off";
    ASSERT_EQ(main->Resolve<game::IBallistaService>().BallistaLevel(), 3);
    engine::Scope *level = TravelToFirstIsland(*main);
    ASSERT_NE(level, nullptr);
    game::GameEntity *ballista = Ballista(*level);
    ASSERT_NE(ballista, nullptr);
    game::BuildingView &building = *ballista->buildingView().BuildingView;
    game::OcBallista &oc = *ballista->ballista().Data;
    EXPECT_GE(building.Level(), 1) << "the island's copy is built, as on the main level";
    game::LevelView &look = *building.LevelView();
    EXPECT_EQ(look.Level(), look.GetLevelByNameView("BallistaLevel3")) << "the skin of ballista level 3";
    EXPECT_TRUE(oc.ActivateTriggerZone()->GameObject().ActiveInHierarchy());

    auto &system = level->Resolve<game::BallistaAddedReactiveSystem>();
    system.ActivateAnyBallista();
    RunFrames(10);
    EXPECT_TRUE(system.IsInAttackProcess());
    ASSERT_FALSE(oc.TargetBounds().empty());
    const glm::vec3 marker = oc.TargetIndicator()->GetTransform().Position();
    bool isInside = false;
    for (const game::BallistaTargetBounds &box : oc.TargetBounds())
        isInside = isInside || IsInside(box, marker);
    EXPECT_TRUE(isInside) << "the marker stands inside the island's boxes";
    EXPECT_FALSE(system.TrajectoryPoints().empty()) << "the arc is drawn";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
