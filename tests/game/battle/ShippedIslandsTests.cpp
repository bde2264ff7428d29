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

nlohmann::json Scene(const std::string &name) {
    std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(file, nullptr, false);
}

// The guid of the scene's advanced barracks, the object of that component.
std::vector<std::string> BarracksGuids(const nlohmann::json &scene) {
    std::vector<std::string> guids;
    for (const nlohmann::json &object : scene.value("objects", nlohmann::json::array())) {
        bool isBarracks = false;
        std::string guid;
        for (const nlohmann::json &component : object.value("components", nlohmann::json::array())) {
            const std::string type = component.value("type", "");
            isBarracks = isBarracks || type == "OcProductionAdvancedCharacter";
            if (type == "MapGuid")
                guid = component["fields"].value("_guid", "");
        }
        if (isBarracks)
            guids.push_back(guid);
    }
    return guids;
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

class ShippedIslands : public ShippedLevel {
protected:
    // The level scope of a loaded, prepared level with that scene name, or null after the deadline.
    engine::Scope *WaitForPrepared(const std::string &scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::Scope *scope = LevelScopeWith<game::IBattleController>();
            if (scope != nullptr && scope->Resolve<game::ISceneController>().GetLastLevelName() == scene &&
                scope->Resolve<game::IBattleController>().IsLevelPrepareComplete())
                return scope;
        }
        return nullptr;
    }
};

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
    const std::vector<std::string> main = BarracksGuids(Scene("game_level"));
    ASSERT_EQ(main.size(), 1u);
    ASSERT_FALSE(main[0].empty());
    for (const std::string &island : kIslands)
        EXPECT_EQ(BarracksGuids(Scene(island)), main) << island;
}

// A unit under an enemy building would leave with the building's object
// without dying, and the battle could never be won.
TEST(ShippedIslandScenes, NoUnitStandsUnderAnEnemyBuildingThatCanFall) {
    for (const std::string &island : kIslands) {
        std::vector<std::string> units;
        for (const nlohmann::json &object : Scene(island).value("objects", nlohmann::json::array())) {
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
