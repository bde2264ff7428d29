/*
 * Checks the table of upgrade steps that a building asset holds, keyed by the level being left.
 * Rows name currencies and buildings by id; SetResourceLevels resolves them through the config
 * hub, and the steps are then read by level or written out as JSON. Most tests use a small hub
 * over fake resources, with assets registered in its folders before use. The last one loads the
 * shipped content and compares the shipped text with what the buildings table produces.
 */
#include "game/buildings/upgrades/UpgradeBuildingData.h"

#include "game/config/tables/FakeConfigResources.h"
#include "game/config/tables/ShippedConfigResources.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using game::CurrencyAmount;
using game::CurrencyAmountPtr;
using game::GameConfig;
using game::RequiredBuildingData;
using game::UpgradeBuildingData;
using game::UpgradeBuildingJson;
using Steps = std::map<int32_t, UpgradeBuildingJson>;

// "Wood:5 Gold:2" for a step's prices.
std::string Prices(const std::vector<CurrencyAmountPtr> &prices) {
    std::string text;
    for (const auto &price : prices)
        text += (text.empty() ? "" : " ") + price->Id() + ":" + std::to_string(price->Amount());
    return text;
}

// Carries an id but a null currency, so a price has a currency in the finished table only if the
// rebuild has looked it up.
CurrencyAmountPtr ById(const std::string &id, int32_t units) {
    auto amount = std::make_shared<CurrencyAmount>(nullptr, units);
    amount->SetId(id);
    return amount;
}

// The building pointer starts as null and only the id is set, which leaves the lookup to the
// rebuild.
RequiredBuildingData Needs(const std::string &id, int32_t level) {
    RequiredBuildingData row(nullptr, level);
    row.SetBuildingId(id);
    return row;
}

// A settings hub with two currencies and two buildings.
class UpgradeBuildingDataTest : public testing::Test {
protected:
    void SetUp() override {
        wood.SetIdentity("Game/Currency/Wood", "Wood");
        gold.SetIdentity("Game/Currency/Gold", "Gold");
        castle.SetIdentity("Game/Buildings/Castle", "Castle");
        sawmill.SetIdentity("Game/Buildings/Sawmill", "Sawmill");
        upgrade.SetIdentity("Game/Buildings/SawmillUpgradeData", "SawmillUpgradeData");
        resources.folders[GameConfig::FolderCurrency] = {&wood, &gold};
        // The upgrade table sits in the same folder as the buildings. The hub's import and export
        // reach it there by its name, SawmillUpgradeData.
        resources.folders[GameConfig::FolderBuildings] = {&castle, &sawmill, &upgrade};
        config.SetResources(&resources);
    }

    game::CurrencyData wood, gold;
    game::BuildingData castle, sawmill;
    UpgradeBuildingData upgrade;
    game::testing::FakeConfigResources resources;
    // Declared last and so destroyed first, before the resources and assets it refers to.
    GameConfig config;
};

TEST_F(UpgradeBuildingDataTest, RebuildResolvesPricesAndBuildingsAndDropsUnknownCurrencies) {
    Steps steps;
    steps[1].UpgradePrices = {ById("Wood", 5), ById("Mana", 9), ById("Gold", 2)};
    // Neither Mana nor Tower is registered in the hub. The unknown currency is dropped from the
    // prices, while the unknown building keeps its row with a null pointer, so readers of the
    // requirements must expect null.
    steps[1].RequiredBuildings = {Needs("Castle", 2), Needs("Tower", 1)};
    steps[2].UpgradePrices = {ById("Mana", 3)};

    upgrade.SetResourceLevels(steps, config);

    const game::UpgradeBuilding *first = nullptr;
    ASSERT_TRUE(upgrade.HasDataForLevel(1, first));
    EXPECT_EQ(Prices(first->UpgradePrices()), "Wood:5 Gold:2") << "an unknown currency drops out";
    EXPECT_EQ(first->UpgradePrices()[0]->Currency(), &wood);
    ASSERT_EQ(first->RequiredBuildings().size(), 2u) << "a row naming no building stays";
    EXPECT_EQ(first->RequiredBuildings()[0].Building, &castle);
    EXPECT_EQ(first->RequiredBuildings()[0].Level, 2);
    EXPECT_EQ(first->RequiredBuildings()[1].Building, nullptr);
    EXPECT_TRUE(upgrade.GetDataForLevel(2).UpgradePrices().empty()) << "a step whose prices all drop costs nothing";
    EXPECT_TRUE(upgrade.GetDataForLevel(2).RequiredBuildings().empty());
}

TEST_F(UpgradeBuildingDataTest, StepsKeepTheirOwnPricesAndNoReferenceIntoTheInput) {
    Steps steps;
    steps[0].UpgradePrices = {ById("Wood", 5)};
    steps[1].UpgradePrices = {ById("Gold", 7)};
    upgrade.SetResourceLevels(steps, config);

    // The hub's conversion list is reused by the next call; clearing it and
    // the input must leave both steps as they were.
    const auto &reused = config.DeserializeCurrencyAmounts({ById("Gold", 99)});
    ASSERT_EQ(reused.size(), 1u);
    // Changes the amount through the shared pointer, not the vector. Reading Wood:5 afterwards
    // shows that the table made its own amount object.
    steps[0].UpgradePrices[0]->SetAmount(42);
    steps.clear();

    EXPECT_EQ(Prices(upgrade.GetDataForLevel(0).UpgradePrices()), "Wood:5");
    EXPECT_EQ(Prices(upgrade.GetDataForLevel(1).UpgradePrices()), "Gold:7");
    // Compares pointers, so sharing the hub's object would fail here even if the amounts happened
    // to agree.
    EXPECT_NE(upgrade.GetDataForLevel(1).UpgradePrices()[0], reused[0]);
}

TEST_F(UpgradeBuildingDataTest, RebuildTwiceGivesTheSameTableAndEmptyInputEmptiesIt) {
    Steps steps;
    steps[1].UpgradePrices = {ById("Wood", 5)};
    steps[3].RequiredBuildings = {Needs("Castle", 1)};
    upgrade.SetResourceLevels(steps, config);
    const std::string once = config.GetExportBuildingsUpgradeData(false);
    upgrade.SetResourceLevels(steps, config);
    // The same input is applied again, so this also shows that a rebuild replaces the steps
    // instead of adding prices to them.
    EXPECT_EQ(config.GetExportBuildingsUpgradeData(false), once);
    EXPECT_EQ(upgrade.ResourceLevels().size(), 2u);

    upgrade.SetResourceLevels({}, config);
    EXPECT_TRUE(upgrade.ResourceLevels().empty());
    // Levels 1 and 3 had steps before the empty rebuild, and 0 never had one; all three must now
    // read as missing.
    for (int32_t level : {0, 1, 3})
        EXPECT_FALSE(upgrade.HasDataForLevel(level)) << level;
}

TEST_F(UpgradeBuildingDataTest, KeysBelowTheLevelOnlyMeanTheLastUpgradableLevel) {
    Steps steps;
    for (int32_t key : {0, 1, 2})
        steps[key].UpgradePrices = {ById("Wood", key + 1)};
    upgrade.SetResourceLevels(steps, config);
    EXPECT_TRUE(upgrade.HasDataForLevel(2));
    // Points at a real step first, so the null check below proves that a failed lookup clears the
    // pointer instead of leaving the old value.
    const game::UpgradeBuilding *step = &upgrade.GetDataForLevel(0);
    EXPECT_FALSE(upgrade.HasDataForLevel(3, step));
    EXPECT_EQ(step, nullptr);
}

TEST_F(UpgradeBuildingDataTest, MissingStepIsLoggedAndReadsAsFree) {
    engine::LogCapture log;
    // The table is empty here, yet a usable step comes back by reference. Its empty price list
    // means the upgrade costs nothing, so the log line is the only sign of the gap.
    const game::UpgradeBuilding &step = upgrade.GetDataForLevel(4);
    EXPECT_TRUE(step.UpgradePrices().empty());
    EXPECT_TRUE(log.Contains("[UpgradeBuildingData] GetDataForLevel error no step for level 4 in SawmillUpgradeData"));
}

TEST_F(UpgradeBuildingDataTest, ImportRebuildExportKeepsNamesAndKeys) {
    const std::string text = R"([
    {
        "Id": "SawmillUpgradeData",
        "ResourceLevels": {
            "1": {
                "UpgradePrices": [{"Id": "Wood", "Amount": 20}, {"Id": "Gold", "Amount": 4}],
                "RequiredBuildings": [{"BuildingId": "Castle", "Level": 2}]
            },
            "2": {"UpgradePrices": [{"Id": "Gold", "Amount": 9}]}
        }
    }
])";
    ASSERT_TRUE(config.ApplyBuildingsUpgradeData(text));
    auto written = nlohmann::json::parse(config.GetExportBuildingsUpgradeData(false));
    auto expected = nlohmann::json::parse(text);
    // Step 2 leaves its requirements out of the text, but the export writes them as an empty
    // array, so the expected value is adjusted before comparing.
    expected[0]["ResourceLevels"]["2"]["RequiredBuildings"] = nlohmann::json::array(); // written as empty
    EXPECT_EQ(written, expected) << written.dump(2);
}

// Tables by id: the export walks the assets in loading order, the text is in table order.
std::map<std::string, nlohmann::json> ById(const std::string &text) {
    std::map<std::string, nlohmann::json> tables;
    for (const auto &entry : nlohmann::json::parse(text))
        tables[entry["Id"].get<std::string>()] = entry["ResourceLevels"];
    return tables;
}

// The shipped text is what the table import writes from the shipped buildings table.
TEST(ShippedUpgradeData, TextIsTheImportOfTheBuildingsTableWithoutKeyZero) {
    engine::LogCapture log;
    game::testing::ShippedConfigResources resources;
    GameConfig *config = resources.Settings();
    ASSERT_NE(config, nullptr);
    config->SetResources(&resources);
    config->ApplyLocalTables();
    const std::string shipped = *resources.LoadText(GameConfig::PathJsonBuildingsUpgradeData);
    // Fatal, because the comparison after the import means nothing if plain loading and writing
    // already changes the tables.
    ASSERT_EQ(ById(config->GetExportBuildingsUpgradeData(false)), ById(shipped))
        << "the loaded tables write back as shipped";

    for (UpgradeBuildingData *upgrade : config->GetUpgradeBuildingData())
        upgrade->SetResourceLevels({}, *config);
    game::BuildingsTableData *table = config->GetBuildingsTableData();
    ASSERT_NE(table, nullptr);
    table->ApplyBuildingData();

    auto imported = ById(config->GetExportBuildingsUpgradeData(false));
    EXPECT_EQ(imported, ById(shipped));
    // Equal counts show that each upgrade asset was written under its own id, with none lost to a
    // repeated one.
    EXPECT_EQ(imported.size(), config->GetUpgradeBuildingData().size());
    for (const auto &[id, levels] : imported)
        EXPECT_FALSE(levels.contains("0")) << id;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
