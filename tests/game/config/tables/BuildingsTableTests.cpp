/*
 * Checks how rows of the buildings table, and JSON texts of the same data, end up in building and
 * upgrade definitions. The fixture registers currencies and definitions in fake resource folders,
 * gives those to the config and binds the table to it, so ids in rows are looked up through the
 * config. A level 1 row fills the building definition itself; higher rows go to its upgrade
 * definition, stored under level minus one. Faults are logged and skipped row by row, so tests
 * compare both the definitions and the exact log lines.
 */
#include "game/config/tables/BuildingsTableData.h"

#include "FakeConfigResources.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/Placeholders.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace {

using game::BuildingScheme;
using game::GameConfig;
using game::testing::FakeConfigResources;

// Counts what the upgrade definition is handed.
class RecordingUpgrade final : public game::UpgradeBuildingData {
public:
    // Shows whether the steps were handed over once as a whole or again for each row.
    int calls = 0;
    using UpgradeBuildingData::SetResourceLevels;
    // Counts and then forwards, so ResourceLevels() is still filled as usual. An override hides
    // base functions of the same name, which is why the using declaration above is needed.
    void SetResourceLevels(const std::map<int32_t, game::UpgradeBuildingJson> &levels,
                           game::GameConfig &config) override {
        ++calls;
        UpgradeBuildingData::SetResourceLevels(levels, config);
    }
};

// Fills only the key fields; slots a test does not set keep their defaults.
BuildingScheme Row(const std::string &id, int32_t level) {
    BuildingScheme row;
    row.BuildingID = id;
    row.BuildLV = level;
    return row;
}

// Turns amounts into plain id and number pairs. Comparing the shared pointers themselves would
// compare addresses, and the setters make new objects.
std::vector<std::pair<std::string, int32_t>> Units(const std::vector<game::CurrencyAmountPtr> &amounts) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto &amount : amounts)
        out.emplace_back(amount->Id(), amount->Amount());
    return out;
}

using Units_t = std::vector<std::pair<std::string, int32_t>>;

class BuildingsTableTest : public testing::Test {
protected:
    // The order of steps matters: identities first, then the folders, then the config that reads
    // them, and last the table that uses the config.
    void SetUp() override {
        wood.SetIdentity("Game/Currency/Wood", "Wood");
        stone.SetIdentity("Game/Currency/Stone", "Stone");
        gold.SetIdentity("Game/Currency/Gold", "Gold");
        castle.SetIdentity("Game/Buildings/Castle", "Castle");
        sawmill.SetIdentity("Game/Buildings/Sawmill", "Sawmill");
        // The upgrade definition is found by the building id followed by "UpgradeData". Sawmill
        // has none on purpose, so that tests can provoke the missing case.
        castleUpgrade.SetIdentity("Game/Buildings/CastleUpgradeData", "CastleUpgradeData");
        resources.folders[GameConfig::FolderCurrency] = {&wood, &stone, &gold};
        // Buildings and upgrades share one folder, so the lookup has to tell them apart by type.
        // The order here is also the order of the export.
        resources.folders[GameConfig::FolderBuildings] = {&castle, &castleUpgrade, &sawmill};
        config.SetResources(&resources);
        table.BindConfig(config);
    }

    // Castle levels 1 to 3 with a price, an addition and requirements.
    std::vector<BuildingScheme> CastleRows() {
        BuildingScheme first = Row("Castle", 1);
        first.PriceCurrency1 = "Wood";
        first.PriceValue1 = 10;
        first.ReqBuilding1 = "Sawmill";
        first.ReqLV1 = 1;
        first.AddCurrency1 = "Gold";
        first.AddValue1 = 5;
        BuildingScheme second = Row("Castle", 2);
        second.PriceCurrency1 = "Wood";
        second.PriceValue1 = 20;
        second.PriceCurrency2 = "Stone";
        second.PriceValue2 = 5;
        BuildingScheme third = Row("Castle", 3);
        // Level 3 uses price slot 3 and requirement slot 4 with the earlier ones empty, which
        // shows that an empty slot does not end the search.
        third.PriceCurrency3 = "Stone";
        third.PriceValue3 = 30;
        third.ReqBuilding4 = "Sawmill";
        third.ReqLV4 = 2;
        return {first, second, third};
    }

    // The resources hold plain pointers to these members. They are declared before the resources
    // and the config, so they are destroyed after them.
    game::CurrencyData wood, stone, gold;
    game::BuildingData castle, sawmill;
    RecordingUpgrade castleUpgrade;
    FakeConfigResources resources;
    GameConfig config;
    game::BuildingsTableData table;
    engine::LogCapture log;
};

// Row orders that must give the same definitions, upgrades written once.
class BuildingsTableRowOrder : public BuildingsTableTest, public testing::WithParamInterface<std::vector<int>> {};

TEST_P(BuildingsTableRowOrder, WritesDefinitionFromLevelOneAndUpgradeStepsOnce) {
    std::vector<BuildingScheme> rows = CastleRows();
    // The parameter lists levels, which start at 1, while the vector starts at 0.
    for (int level : GetParam())
        table.BuildingTable.push_back(rows[static_cast<size_t>(level - 1)]);

    table.ApplyBuildingData();

    // The highest level found in the rows, also when the level 3 row comes first.
    EXPECT_EQ(castle.MaxLevel(), 3);
    // The price of the level 1 row alone: 10 Wood. The 20 Wood of level 2 belongs to the upgrade.
    EXPECT_EQ(Units(castle.PricesBuild()), (Units_t{{"Wood", 10}}));
    EXPECT_EQ(Units(castle.AddCurrencyOnBuild()), (Units_t{{"Gold", 5}}));
    ASSERT_EQ(castle.RequiredBuildings().size(), 1u);
    EXPECT_EQ(castle.RequiredBuildings()[0].Building, &sawmill);
    EXPECT_EQ(castle.RequiredBuildings()[0].Level, 1);

    EXPECT_EQ(castleUpgrade.calls, 1) << "the upgrade rows are written by the first upgrade row only";
    // Levels 2 and 3 are stored under keys 1 and 2, the level one upgrades from. Level 1 has no
    // step, so there are two and not three.
    const auto &steps = castleUpgrade.ResourceLevels();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(Units(steps.at(1).UpgradePrices()), (Units_t{{"Wood", 20}, {"Stone", 5}})) << "key 1 is the level-2 row";
    EXPECT_EQ(Units(steps.at(2).UpgradePrices()), (Units_t{{"Stone", 30}}));
    ASSERT_EQ(steps.at(2).RequiredBuildings().size(), 1u);
    EXPECT_EQ(steps.at(2).RequiredBuildings()[0].Building, &sawmill);
    EXPECT_EQ(steps.at(2).RequiredBuildings()[0].Level, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// In the second order an upgrade row comes before the level 1 row, so neither kind may depend on
// the other having been applied.
INSTANTIATE_TEST_SUITE_P(Orders, BuildingsTableRowOrder,
                         testing::Values(std::vector<int>{1, 2, 3}, std::vector<int>{3, 1, 2}),
                         [](const auto &info) { return info.index == 0 ? "LevelOrder" : "ThreeOneTwo"; });

// Puts a different edge case in each slot of one row. Of three prices none survives: 0 and -4 are
// no price, and Marble is unknown. Of three requirements two survive, because level 0 counts and a
// building without a definition is kept.
TEST_F(BuildingsTableTest, CellSlotRules) {
    BuildingScheme row = Row("Castle", 1);
    row.PriceCurrency1 = "Wood";
    row.PriceValue1 = 0; // no price
    row.PriceCurrency2 = "Marble";
    row.PriceValue2 = 5; // unknown currency: dropped silently
    row.PriceCurrency3 = "Stone";
    row.PriceValue3 = -4; // no price
    row.ReqBuilding1 = "Sawmill";
    row.ReqLV1 = -1; // skipped
    row.ReqBuilding2 = "Sawmill";
    row.ReqLV2 = 0; // still a requirement
    row.ReqBuilding3 = "Tower";
    row.ReqLV3 = 2; // no definition: kept without a building
    row.AddCurrency2 = "Gold";
    row.AddValue2 = 3;
    table.BuildingTable = {row};

    table.ApplyBuildingData();

    EXPECT_TRUE(castle.PricesBuild().empty());
    EXPECT_EQ(Units(castle.AddCurrencyOnBuild()), (Units_t{{"Gold", 3}}));
    const auto &required = castle.RequiredBuildings();
    // The level -1 slot is gone and the rest move up, so index 0 is slot 2 and index 1 is slot 3.
    ASSERT_EQ(required.size(), 2u);
    EXPECT_EQ(required[0].Building, &sawmill);
    EXPECT_EQ(required[0].Level, 0);
    EXPECT_EQ(required[1].Building, nullptr);
    // The id from the cell is lost once the lookup fails; just the level is kept, and the name
    // Tower shows in the log alone.
    EXPECT_EQ(required[1].BuildingId(), "");
    EXPECT_EQ(required[1].Level, 2);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << "only the unknown required building is reported";
    EXPECT_EQ(lines[0].text,
              "[BuildingTableData] DeserializeAndAddRequiredBuilding error not found BuildingData for id = Tower");
}

TEST_F(BuildingsTableTest, MissingDefinitionsAreReportedAndTheWalkGoesOn) {
    // Tower has no definition at all, while Sawmill has one but no upgrade definition. Castle
    // comes last to show that the walk reaches it.
    table.BuildingTable = {Row("Tower", 1), Row("Sawmill", 2), Row("Sawmill", 3), Row("Castle", 1)};

    table.ApplyBuildingData();

    auto lines = log.Lines();
    // Four rows give two messages: one for Tower and one for both Sawmill rows together.
    ASSERT_EQ(lines.size(), 2u) << "a building without upgrade definition is reported once";
    EXPECT_EQ(lines[0].text, "[BuildingTableData] TryParseBuildingData error not found BuildingData for id = Tower");
    EXPECT_EQ(lines[1].text, "[BuildingTableData] TryParseUpgradeBuildingData error not found UpgradeBuildingData for "
                             "id = Sawmill; find for templateId = SawmillUpgradeData");
    EXPECT_EQ(castle.MaxLevel(), 1) << "rows after the failures still apply";
}

TEST_F(BuildingsTableTest, SecondRowOfOneUpgradeLevelKeepsTheFirst) {
    BuildingScheme first = Row("Castle", 2);
    first.PriceCurrency1 = "Wood";
    first.PriceValue1 = 20;
    // A copy with the same id and level but another price, so the price shows which row was kept.
    BuildingScheme second = first;
    second.PriceValue1 = 99;
    table.BuildingTable = {Row("Castle", 1), first, second};

    table.ApplyBuildingData();

    // Both rows map to key 1, and the step keeps the 20 Wood of the first. The clash is logged
    // once.
    ASSERT_EQ(castleUpgrade.ResourceLevels().size(), 1u);
    EXPECT_EQ(Units(castleUpgrade.ResourceLevels().at(1).UpgradePrices()), (Units_t{{"Wood", 20}}));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("second row for id = Castle, BuildLV = 2; the first row stays"));
}

// These lookups read the rows directly; ApplyBuildingData is not called here.
TEST_F(BuildingsTableTest, MaxLevelAndOverrideLookups) {
    BuildingScheme levelOnly = Row("Castle", 2);
    levelOnly.OverrideDisplayLv = 7; // no caption: no display-level override
    levelOnly.OverrideDescription = "castle_desc_2";
    BuildingScheme named = Row("Castle", 3);
    named.OverrideDisplayName = "castle_caption_3";
    named.OverrideDisplayLv = 5;
    table.BuildingTable = {Row("Castle", 1), levelOnly, named};

    EXPECT_EQ(table.GetMaxLevel("Castle"), 3);
    // An unknown building gives 0, below any level used in these rows.
    EXPECT_EQ(table.GetMaxLevel("Tower"), 0);

    // Starting values that no lookup should leave behind: the output is reset to empty or 0 even
    // when the answer is false.
    std::string text = "stale";
    int32_t level = -1;
    // The row does hold a display level of 7, but without a caption it is not reported and the
    // output becomes 0.
    EXPECT_FALSE(table.HasOverrideDisplayLevel("Castle", 2, level));
    EXPECT_EQ(level, 0);
    EXPECT_FALSE(table.HasOverrideDisplayName("Castle", 2, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(table.HasOverrideDescription("Castle", 2, text));
    EXPECT_EQ(text, "castle_desc_2");

    // With a caption set, the display level 5 counts.
    EXPECT_TRUE(table.HasOverrideDisplayLevel("Castle", 3, level));
    EXPECT_EQ(level, 5);
    EXPECT_TRUE(table.HasOverrideDisplayName("Castle", 3, text));
    EXPECT_EQ(text, "castle_caption_3");
    EXPECT_FALSE(table.HasOverrideDescription("Castle", 3, text));
    EXPECT_EQ(text, "");
}

TEST_F(BuildingsTableTest, SettersCopyAndNeverKeepTheCallersList) {
    std::vector<game::CurrencyAmountPtr> reused = {std::make_shared<game::CurrencyAmount>(&wood, 4)};
    castle.SetPriceBuild(reused);
    castle.SetAddCurrencyOnBuild(reused);
    // Changes the amount object itself and then empties the list, which would show in the building
    // if a setter had kept either of them.
    reused[0]->SetAmount(40);
    reused.clear();

    ASSERT_EQ(castle.PricesBuild().size(), 1u);
    EXPECT_EQ(castle.PricesBuild()[0]->Amount(), 4);
    EXPECT_EQ(castle.PricesBuild()[0]->Currency(), &wood);
    EXPECT_NE(castle.PricesBuild()[0], castle.AddCurrencyOnBuild()[0]) << "each setter makes its own amounts";

    // Has an id but no building. SetRequiredBuildings looks the id up through the config and fills
    // in the pointer.
    game::RequiredBuildingData byId(nullptr, 3);
    byId.SetBuildingId("Sawmill");
    castle.SetRequiredBuildings({byId}, config);
    ASSERT_EQ(castle.RequiredBuildings().size(), 1u);
    EXPECT_EQ(castle.RequiredBuildings()[0].Building, &sawmill);
    castle.SetRequiredBuildings(castle.RequiredBuildings(), config);
    EXPECT_EQ(castle.RequiredBuildings()[0].Building, &sawmill) << "its own list may be handed back";
}

// Covers where the id comes from: the text that was set if there is one, else the building, else
// empty. No config takes part, so setting "Tower" leaves the pointer to Castle alone.
TEST(RequiredBuildingData, IdAndText) {
    game::BuildingData castle;
    castle.SetIdentity("Game/Buildings/Castle", "Castle");
    game::RequiredBuildingData required(&castle, 2);
    EXPECT_EQ(required.BuildingId(), "Castle");
    EXPECT_EQ(required.ToString(), "BuildingId: Castle, Level: 2");
    required.SetBuildingId("Tower");
    EXPECT_EQ(required.BuildingId(), "Tower") << "an id read from JSON comes first";
    EXPECT_EQ(game::RequiredBuildingData(nullptr, 1).BuildingId(), "");
}

TEST_F(BuildingsTableTest, JsonRequirementOnUnknownIdHasNoBuildingAndExportsEmpty) {
    // Covers a null list, members left out, an unknown currency and an unknown building in one
    // text.
    const char *text = R"([
        {"Id": "Castle", "PricesBuild": [{"Id": "Wood", "Amount": 8}, {"Id": "Marble", "Amount": 3}],
         "AddCurrencyOnBuild": null, "RequiredBuildings": [{"BuildingId": "Tower", "Level": 2},
         {"BuildingId": "Sawmill", "Level": 1}], "MaxLevel": 4},
        {"Id": "Sawmill", "MaxLevel": 2}
    ])";
    ASSERT_TRUE(config.ApplyBuildingsData(text));

    EXPECT_EQ(castle.MaxLevel(), 4);
    EXPECT_EQ(Units(castle.PricesBuild()), (Units_t{{"Wood", 8}})) << "unknown currencies are dropped";
    ASSERT_EQ(castle.RequiredBuildings().size(), 2u);
    // Tower has no definition, so the requirement stays with a null building and an empty id. It
    // keeps its place, and Sawmill is still second.
    EXPECT_EQ(castle.RequiredBuildings()[0].Building, nullptr);
    EXPECT_EQ(castle.RequiredBuildings()[0].BuildingId(), "");
    EXPECT_EQ(castle.RequiredBuildings()[1].Building, &sawmill);

    std::vector<game::BuildingDataJson> exported;
    std::vector<quorvel::ReadProblem> problems;
    // Reads the export back instead of comparing text, so the layout of the JSON does not matter.
    ASSERT_TRUE(game::ReadBuildingsJson(config.GetExportBuildingsData(false), "export", exported, problems));
    // Two entries although the folder holds three definitions: the upgrade definition is not a
    // building and has an export of its own.
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[0].Id, "Castle") << "loading order";
    // The id "Tower" does not survive the round trip, because the definition stored no building to
    // take it from. The level 2 does.
    EXPECT_EQ(exported[0].RequiredBuildings[0].BuildingId(), "");
    EXPECT_EQ(exported[0].RequiredBuildings[0].Level, 2);
    EXPECT_EQ(exported[0].RequiredBuildings[1].BuildingId(), "Sawmill");
    EXPECT_EQ(exported[1].MaxLevel, 2);
}

TEST_F(BuildingsTableTest, DefinitionWithoutEntryIsSkippedAlone) {
    // A value the text doesn't contain, so a reset to a default would show.
    castle.SetMaxLevel(9);
    ASSERT_TRUE(config.ApplyBuildingsData(R"([{"Id": "Sawmill", "MaxLevel": 2}])"));
    EXPECT_EQ(castle.MaxLevel(), 9);
    EXPECT_EQ(sawmill.MaxLevel(), 2) << "the definition after the missing one still applies";
    EXPECT_TRUE(log.Contains("[GameConfig] ApplyBuildingsData no entry for building Castle; it keeps its data"));
}

TEST_F(BuildingsTableTest, UpgradeWalkHandsTheLevelsToTheDefinition) {
    // JSON object keys are strings, so "1" and "2" are turned into the integer keys 1 and 2. They
    // are stored unchanged here: the minus one belongs to table rows.
    ASSERT_TRUE(config.ApplyBuildingsUpgradeData(R"([
        {"Id": "CastleUpgradeData", "ResourceLevels": {"1": {"UpgradePrices": [{"Id": "Stone", "Amount": 6}]},
                                                       "2": {"RequiredBuildings": [{"BuildingId": "Sawmill", "Level": 3}]}}}
    ])"));
    // Both levels arrive in a single call, as they do from table rows.
    ASSERT_EQ(castleUpgrade.calls, 1);
    const auto &steps = castleUpgrade.ResourceLevels();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps.at(1).UpgradePrices()[0]->Id(), "Stone");
    EXPECT_EQ(steps.at(1).UpgradePrices()[0]->Amount(), 6);
    EXPECT_EQ(steps.at(2).RequiredBuildings()[0].BuildingId(), "Sawmill");
    EXPECT_EQ(steps.at(2).RequiredBuildings()[0].Level, 3);

    std::vector<game::BuildingUpgradeDataJsonImport> exported;
    std::vector<quorvel::ReadProblem> problems;
    ASSERT_TRUE(
        game::ReadBuildingsUpgradeJson(config.GetExportBuildingsUpgradeData(false), "export", exported, problems));
    // One entry, since Castle is the one building here with an upgrade definition.
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].ResourceLevels.size(), 2u) << "the export reads back as it was applied";
}

} // namespace
