/*
 * Checks what the upgrade provider says of one building: whether it has a next level, whether the
 * own buildings its upgrade row names are high enough, and whether it can be upgraded, which needs
 * both and a building already built. Definitions give the id and highest level, upgrade data gives
 * requirements by level, and both are set on the view before its entity is made. The provider
 * walks the shared buildings provider, so a check also refills that provider's list.
 */
#include "ProvidersFixture.h"

#include "game/config/tables/FakeConfigResources.h"
#include "game/config/tables/GameConfig.h"

using namespace game;
using namespace providers_test;

namespace {

class UpgradeProviderTest : public ProvidersFixture {
protected:
    std::vector<std::unique_ptr<UpgradeBuildingData>> _upgradeData;

    // Upgrade data with a row for each level given, each row requiring `required`.
    UpgradeBuildingData &Upgrades(const std::vector<int32_t> &levels,
                                  const std::vector<RequiredBuildingData> &required) {
        // Rows are keyed by the level a building has now, not the one it goes to: a building of
        // level 1 needs row 1.
        std::map<int32_t, UpgradeBuildingJson> rows;
        for (int32_t level : levels)
            rows[level].RequiredBuildings = required;
        // The table looks its required buildings up by id in the settings hub.
        game::testing::FakeConfigResources resources;
        for (const RequiredBuildingData &row : required) {
            // A requirement without a definition is left out of the folder but stays in the rows,
            // so tests can cover it. The cast is needed because the folder takes non-const
            // pointers.
            if (row.Building != nullptr)
                resources.folders[GameConfig::FolderBuildings].push_back(const_cast<BuildingData *>(row.Building));
        }
        // The config and its resources are locals and end with this call; only the upgrade data is
        // kept, for as long as the fixture lives.
        GameConfig config;
        config.SetResources(&resources);
        _upgradeData.push_back(std::make_unique<UpgradeBuildingData>());
        _upgradeData.back()->SetResourceLevels(rows, config);
        return *_upgradeData.back();
    }
    TestBuilding &Building(const std::string &name, BuildingData &data, int32_t level,
                           UpgradeBuildingData *upgradeData = nullptr, bool isEnemy = false) {
        // The name belongs to the scene object only. Requirements go by the id in the definition,
        // so FarmA and FarmB can both count as Farm.
        TestBuilding &building = NewBuilding(name, level);
        building.view->buildingData = &data;
        building.view->upgradeData = upgradeData;
        building.view->isEnemy = isEnemy;
        return Spawn(building);
    }
};

} // namespace

TEST_F(UpgradeProviderTest, CanUpgradeMatrix) {
    BuildingData &keep = Definition("Keep", 3);
    BuildingData &farm = Definition("Farm", 5);
    struct Row {
        const char *name;
        int32_t level;
        std::vector<int32_t> rows; // levels with upgrade rows; none means no upgrade data
        bool hasData;
        int32_t farmLevel; // level of the own building the rows require (Farm, level 2)
        bool canUpgrade;
        bool hasNextLevelOut;
        bool hasNextLevel;
        bool requirementsMet;
    };
    // The two next-level columns differ only for the unbuilt Keep: level 0 is below 3 and has a
    // row, so HasNextLevel is true, yet CanUpgrade refuses and reports false. When only the Farm
    // is too low, at 1 against a required 2, CanUpgrade refuses but still reports true. Rows
    // without upgrade data, or without a row for the level, have nothing to check, so their
    // requirements count as met.
    const std::vector<Row> rows = {
        {"unbuilt", 0, {0, 1, 2}, true, 2, false, false, true, true},
        {"at the highest level", 3, {0, 1, 2, 3}, true, 2, false, false, false, true},
        {"above the highest level", 4, {4}, true, 2, false, false, false, true},
        {"no upgrade data", 1, {}, false, 2, false, false, false, true},
        {"no row for its level", 1, {0, 2}, true, 2, false, false, false, true},
        {"requirement met", 1, {1}, true, 2, true, true, true, true},
        {"requirement exceeded", 2, {2}, true, 5, true, true, true, true},
        {"required building below its level", 1, {1}, true, 1, false, true, true, false},
        {"required building not built", 1, {1}, true, 0, false, true, true, false},
    };
    const RequiredBuildingData requirement{&farm, 2};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the Keep and Farm of the previous row; an old Farm left in the context would be
        // checked against the requirement too.
        context.DestroyAllEntities();
        UpgradeBuildingData *data = row.hasData ? &Upgrades(row.rows, {requirement}) : nullptr;
        TestBuilding &building = Building("Keep", keep, row.level, data);
        Building("Farm", farm, row.farmLevel);

        // Starts as the opposite of the expected value, so the check fails if CanUpgrade does not
        // write it.
        bool hasNextLevel = !row.hasNextLevelOut;
        EXPECT_EQ(upgrades.CanUpgrade(building.Entity(), hasNextLevel), row.canUpgrade);
        EXPECT_EQ(hasNextLevel, row.hasNextLevelOut);
        EXPECT_EQ(upgrades.HasNextLevel(building.Entity()), row.hasNextLevel);
        // Starts non-null, so the met case also proves that the output is cleared.
        const RequiredBuildingData *unmet = &requirement;
        EXPECT_EQ(upgrades.CheckRequiredBuildings(building.Entity(), unmet), row.requirementsMet);
        if (row.requirementsMet) {
            EXPECT_EQ(unmet, nullptr);
        } else {
            ASSERT_NE(unmet, nullptr);
            EXPECT_EQ(unmet->Building, &farm);
            EXPECT_EQ(unmet->Level, 2);
        }
    }
}

TEST_F(UpgradeProviderTest, OnlyLiveOwnBuildingsWithTheRequiredIdCount) {
    BuildingData &keep = Definition("Keep", 5);
    BuildingData &farm = Definition("Farm", 5);
    BuildingData &mill = Definition("Mill", 5);
    BuildingData &absentData = Definition("Quarry", 5);
    // Three kinds of requirement: one whose buildings are added step by step, one never built on
    // this level, and one with no definition at all.
    auto &upgradeData = Upgrades({1}, {{&farm, 2}, {&absentData, 3}, {nullptr, 9}});
    TestBuilding &building = Building("Keep", keep, 1, &upgradeData);
    const RequiredBuildingData *unmet = nullptr;

    // No live building has the id Quarry, and a requirement without a definition names none.
    EXPECT_TRUE(upgrades.CheckRequiredBuildings(building.Entity(), unmet)) << "no Farm on the level: nothing blocks";
    // Level 0 is below the required 2, so this Farm would block at once if it counted. The Mill
    // below is at level 0 for the same reason.
    Building("EnemyFarm", farm, 0, nullptr, true);
    EXPECT_TRUE(upgrades.CheckRequiredBuildings(building.Entity(), unmet)) << "enemy buildings never count";
    Building("Mill", mill, 0);
    EXPECT_TRUE(upgrades.CheckRequiredBuildings(building.Entity(), unmet)) << "another id does not count";

    // FarmA at 3 meets the required 2 and FarmB at 1 does not, so one good Farm is not enough.
    Building("FarmA", farm, 3);
    TestBuilding &lowFarm = Building("FarmB", farm, 1);
    EXPECT_FALSE(upgrades.CheckRequiredBuildings(building.Entity(), unmet)) << "each own Farm must meet the level";
    ASSERT_NE(unmet, nullptr);
    EXPECT_EQ(unmet->Building, &farm);

    lowFarm.Entity().isDestroyed(true);
    EXPECT_TRUE(upgrades.CheckRequiredBuildings(building.Entity(), unmet)) << "a flagged Farm no longer counts";
    EXPECT_EQ(unmet, nullptr);
}

TEST_F(UpgradeProviderTest, TheFirstUnmetEntryFollowsTheBuildingsThenTheEntries) {
    BuildingData &keep = Definition("Keep", 5);
    BuildingData &farm = Definition("Farm", 5);
    BuildingData &mill = Definition("Mill", 5);
    // The row lists Mill first, but the walk meets the Farm building first.
    auto &upgradeData = Upgrades({1}, {{&mill, 2}, {&farm, 2}});
    TestBuilding &building = Building("Keep", keep, 1, &upgradeData);
    Building("Farm", farm, 1);
    Building("Mill", mill, 1);
    // The expected answer depends on this walk order, so it is confirmed first.
    ASSERT_EQ(NamesOf(buildings.GetAllBuildings()), (std::vector<std::string>{"Keep", "Farm", "Mill"}));

    const RequiredBuildingData *unmet = nullptr;
    EXPECT_FALSE(upgrades.CheckRequiredBuildings(building.Entity(), unmet));
    ASSERT_NE(unmet, nullptr);
    // Both buildings are at level 1 and fall short of 2, so the walk order decides: the Farm entry
    // at index 1 is reported before the Mill entry at index 0. The output points into the upgrade
    // data's own row, not at a copy.
    EXPECT_EQ(unmet, &upgradeData.ResourceLevels().at(1).RequiredBuildings()[1]);
}

TEST_F(UpgradeProviderTest, UpgradeChecksRefillTheSharedBuildingList) {
    BuildingData &keep = Definition("Keep", 5);
    BuildingData &farm = Definition("Farm", 5);
    auto &upgradeData = Upgrades({1}, {{&farm, 1}});
    TestBuilding &building = Building("Keep", keep, 1, &upgradeData);
    // Kept by reference, so the Farm added below stays unseen until something refills the list.
    const auto &all = buildings.GetAllBuildings();
    ASSERT_EQ(all.size(), 1u);
    Building("Farm", farm, 1);

    bool hasNextLevel = false;
    EXPECT_TRUE(upgrades.CanUpgrade(building.Entity(), hasNextLevel));
    EXPECT_EQ(all.size(), 2u) << "CanUpgrade walked GetAllBuildings";
}

TEST_F(UpgradeProviderTest, ARequirementOfLevelZeroStillNeedsTheBuildingBuilt) {
    BuildingData &keep = Definition("Keep", 5);
    BuildingData &farm = Definition("Farm", 5);
    auto &upgradeData = Upgrades({1}, {{&farm, 0}});
    TestBuilding &building = Building("Keep", keep, 1, &upgradeData);
    // Level 0 meets a required 0 by number alone, so this case shows that being built is a
    // condition of its own.
    TestBuilding &farmBuilding = Building("Farm", farm, 0);

    const RequiredBuildingData *unmet = nullptr;
    bool hasNextLevel = false;
    EXPECT_FALSE(upgrades.CheckRequiredBuildings(building.Entity(), unmet));
    EXPECT_EQ(unmet, &upgradeData.ResourceLevels().at(1).RequiredBuildings()[0]);
    EXPECT_FALSE(upgrades.CanUpgrade(building.Entity(), hasNextLevel));
    // Keep is below its highest level and has a row, so only the unbuilt Farm stands in the way.
    EXPECT_TRUE(hasNextLevel);

    // Changed on the view after the entity was made: the provider must read the current level, not
    // one stored at spawn.
    farmBuilding.view->level = 1;
    EXPECT_TRUE(upgrades.CanUpgrade(building.Entity(), hasNextLevel));
}
