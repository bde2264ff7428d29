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

} // namespace
} // namespace shipped_test
