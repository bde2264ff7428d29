// The shipped main level under the real application and level scopes, run
// headless in-process as the program runs it: its buildings are injected
// and each gets its entity, its view record and its guid, with no error.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"

#include <map>
#include <string>

namespace shipped_test {
namespace {

TEST_F(ShippedLevel, BothBuildingsGetTheirEntityRecordAndGuidWithoutAnError) {
    LoadGame();
    engine::SceneManager &scenes = *services.scenes;

    std::vector<game::BuildingView *> buildings;
    RunUntil([&] {
        buildings = scenes.FindObjectsOfType<game::BuildingView>(true);
        return buildings.size() == 2 && buildings[0]->Entity() != nullptr && buildings[1]->Entity() != nullptr;
    });
    RunFrames(30); // what follows the injection must not log an error either

    ASSERT_EQ(buildings.size(), 2u);
    std::map<std::string, game::BuildingView *> byDefinition;
    for (game::BuildingView *building : buildings) {
        ASSERT_NE(building->BuildingData(), nullptr) << building->Name();
        byDefinition[building->BuildingData()->Id()] = building;
        game::GameEntity *entity = building->Entity();
        ASSERT_NE(entity, nullptr) << building->Name();
        ASSERT_TRUE(entity->hasBuildingView());
        EXPECT_EQ(entity->buildingView().BuildingView.Get(), building);
        const auto *mapGuid = building->GetComponent<game::MapGuid>();
        ASSERT_NE(mapGuid, nullptr);
        EXPECT_FALSE(building->Guid().empty());
        EXPECT_EQ(building->Guid(), mapGuid->Guid());
        ASSERT_NE(building->LevelView(), nullptr);
        EXPECT_EQ(building->LevelView()->LevelsCount(), 2) << "a site and a building";
    }
    EXPECT_EQ(byDefinition.count("Castle"), 1u);
    EXPECT_EQ(byDefinition.count("Sawmill"), 1u);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
