// The shipped islands under the program's own scopes: each loads from the
// islands table's order without an error line and gets ready, and each
// carries the main level's advanced barracks so the army can travel.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/core/scenes/ISceneController.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace shipped_test {
namespace {

const std::vector<std::string> kIslands{"island_1", "island_2", "island_3"};

// The guid of the scene's advanced barracks, the object of that component.
std::vector<std::string> BarracksGuids(const nlohmann::json &scene) {
    return GuidsOf(scene, [](const nlohmann::json &object) {
        for (const nlohmann::json &component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "OcProductionAdvancedCharacter")
                return true;
        return false;
    });
}

// Units standing anywhere under `object`, by path; tower guards fall with their tower by design.
void UnitsUnder(const nlohmann::json &object, const std::string &path, std::vector<std::string> &found) {
    for (const nlohmann::json &child : object.value("children", nlohmann::json::array())) {
        const std::string at = path + "/" + child.value("name", "");
        const std::string kind = child.value("template", "");
        if (kind.rfind("Prefabs/Characters/", 0) == 0 && kind != "Prefabs/Characters/TowerGuard")
            found.push_back(at);
        UnitsUnder(child, at, found);
    }
}

using ShippedIslands = ShippedLevel;

TEST_F(ShippedIslands, EachIslandOfTheTableLoadsThroughTheLevelScopeAndGetsReady) {
    LoadGame();
    engine::Scope *level = WaitForPrepared("game_level");
    ASSERT_NE(level, nullptr) << "the main level never got ready";
    EXPECT_EQ(level->Resolve<game::ISceneController>().GetSceneOrder(), kIslands);

    for (size_t index = 0; index < kIslands.size(); ++index) {
        level->Resolve<game::ISceneController>().LoadTravelLevel(static_cast<int>(index));
        level = WaitForPrepared(kIslands[index]);
        ASSERT_NE(level, nullptr) << kIslands[index] << " never got ready";
        EXPECT_TRUE(level->Resolve<game::ISceneController>().IsTravelLevel());
        RunFrames(30);
    }
    ExpectNoError();
}

TEST(ShippedIslandScenes, EachIslandCarriesTheMainLevelsAdvancedBarracks) {
    const std::vector<std::string> main = BarracksGuids(SceneJson("game_level"));
    ASSERT_EQ(main.size(), 1u);
    ASSERT_FALSE(main[0].empty());
    for (const std::string &island : kIslands)
        EXPECT_EQ(BarracksGuids(SceneJson(island)), main) << island;
}

// A unit under an enemy building would leave with the building's object
// without dying, and the battle could never be won.
TEST(ShippedIslandScenes, NoUnitStandsUnderAnEnemyBuildingThatCanFall) {
    for (const std::string &island : kIslands) {
        std::vector<std::string> units;
        for (const nlohmann::json &object : SceneJson(island).value("objects", nlohmann::json::array())) {
            for (const nlohmann::json &component : object.value("components", nlohmann::json::array())) {
                if (component.value("type", "") == "OcBuildingTarget" &&
                    !component.value("fields", nlohmann::json::object()).value("isNonDestructable", false))
                    UnitsUnder(object, object.value("name", ""), units);
            }
        }
        EXPECT_TRUE(units.empty()) << island << ": " << ::testing::PrintToString(units);
    }
}

} // namespace
} // namespace shipped_test
