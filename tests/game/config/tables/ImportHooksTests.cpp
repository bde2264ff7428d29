/*
 * Runs the import hooks of the configuration tables and checks the JSON text they write. Rows are
 * filled in memory, ImportDataComplete cleans and exports them, and the test reads the file back
 * from a scratch content folder. The content root is global state, so the fixture redirects it
 * before a test and restores it afterwards. The buildings case goes full circle: rows become
 * definitions and two texts, and one of those texts is applied back to the definitions.
 */
#include "FakeConfigResources.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/MissionsData.h"
#include "game/config/tables/Placeholders.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using game::GameConfig;

// The import hooks write their texts into a scratch content folder.
class ImportHooksTest : public testing::Test {
protected:
    void SetUp() override {
        // The test name in the folder name keeps tests of this fixture out of each other's files.
        root = fs::temp_directory_path() /
               ("config_import_hooks_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
        // The old root has to be read before the next line overwrites it, or TearDown could not
        // restore it.
        previousRoot = game::ConfigExport::ContentRoot();
        game::ConfigExport::SetContentRoot(root.string());
    }
    void TearDown() override {
        // The root is put back before the scratch folder is deleted, so the global setting does
        // not go on naming a folder that is gone.
        game::ConfigExport::SetContentRoot(previousRoot);
        game::GameConfigHelper::Install(nullptr);
        fs::remove_all(root);
    }

    // Takes the path without its extension, as the cases list it. A missing file yields an empty
    // string, so a hook that wrote nothing fails the content check instead of stopping the test.
    std::string Written(const std::string &path) const {
        std::ifstream file(root / (path + ".json"), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path root;
    std::string previousRoot;
    engine::LogCapture log;
};

TEST_F(ImportHooksTest, EachTableWritesItsTextAndLogsItsLine) {
    // One table's hook with what it must leave behind. The closures capture the tables by
    // reference, so the checks after the loop see the rows as the hooks changed them.
    struct Case {
        const char *name;
        std::function<void()> import;
        const char *text;
        const char *line;
        const char *content; // a cell the written text must hold
    };
    game::KeepsData keeps;
    // The second row has no building and must disappear during import, leaving one row.
    keeps.KeepsTableData = {{"Keep", 1.0f, "Wood"}, {"", 2.0f, "Gold"}};
    game::HousesData houses;
    // 1.25, like the 4.5 used further down, is exact in binary, so the written number can be
    // searched for as plain text.
    houses.HousesTableData = {{"House", 1.25f}};
    game::ConvertersData converters;
    converters.ConvertersTableData = {{"Wood", 1, 2, "Gold"}, {"", 1, 1, "Gold"}};
    game::IslandsData islands;
    islands.TableData.resize(1);
    // The import also derives SceneOrder from this cell, which is checked after the loop.
    islands.TableData[0].IslandScene = "island_7";
    game::BallistaData ballista;
    ballista.BallistaTableData.resize(1);
    ballista.BallistaTableData[0].BallistaSkin = "Skin3";
    game::MapData map;
    map.TableData.resize(1);
    map.TableData[0].Background = "Sea";
    game::RwChestsData chests;
    chests.RwChestsTableData.resize(1);
    chests.RwChestsTableData[0].RWChestID = "chest_9";
    game::RwUiOfferData offers;
    offers.RwUiOfferTableData.resize(1);
    offers.RwUiOfferTableData[0].SRMult = "LevelRewardMultRes";
    game::CharactersData characters;
    characters.TableData.resize(1);
    characters.TableData[0].MoveSpeed = 4.5f;
    GameConfig config;
    // The value is text here. After the import the config must answer 3.0 for the delay, so the
    // hook also refreshes the parsed settings.
    config.ConfigTableData = {{"respawnMainPlayerDelay", "3", "", "", "", ""}};
    game::AdConfig ads;
    // The row without a key must vanish from the table in memory as well as from the written file.
    ads.AdConfigTableData = {{"adEventDelayTime", "15"}, {"", "lost"}};
    game::MissionsData missions;
    missions.MissionsDatas.resize(1);
    missions.MissionsDatas[0].MissionType = "GetLevel_X";

    // Log lines and file names are spelled out because they follow no single pattern: Keeps logs
    // "Keeps data", Missions logs "MissionData", and RwChestsData writes to Json/RwChestData.
    const Case cases[] = {
        {"Keeps", [&] { keeps.ImportDataComplete(); }, "Json/KeepsData",
         "[KeepsData] Import Keeps data complete, save to json", "\"Keep\""},
        {"Houses", [&] { houses.ImportDataComplete(); }, "Json/HousesData",
         "[HousesData] Import HousesData data complete, save to json", "1.25"},
        {"Converters", [&] { converters.ImportDataComplete(); }, "Json/ConvertersData",
         "[ConvertersData] Import ConvertersData data complete, save to json", "\"Wood\""},
        {"Islands", [&] { islands.ImportDataComplete(); }, "Json/IslandsData",
         "[IslandsData] Import IslandsData data complete, save to json", "island_7"},
        {"Ballista", [&] { ballista.ImportDataComplete(); }, "Json/BallistaData",
         "[BallistaData] Import BallistaData data complete, save to json", "Skin3"},
        {"Map", [&] { map.ImportDataComplete(); }, "Json/MapData",
         "[MapData] Import MapData data complete, save to json", "Sea"},
        {"Chests", [&] { chests.ImportDataComplete(); }, "Json/RwChestData",
         "[RwChestsData] Import RwChestsData data complete, save to json", "chest_9"},
        {"UiOffers", [&] { offers.ImportDataComplete(); }, "Json/RwUiOfferData",
         "[RwUiOfferData] Import RwUiOfferData data complete, save to json", "LevelRewardMultRes"},
        {"Characters", [&] { characters.ImportDataComplete(); }, "Json/CharactersData",
         "[CharactersData] Import CharactersData data complete, save to json", "4.5"},
        {"Game", [&] { config.ImportDataComplete(); }, "Json/GameData",
         "[GameConfig] Import GameConfig data complete, save to json", "respawnMainPlayerDelay"},
        {"Ads", [&] { ads.ImportDataComplete(); }, "Json/AdsData",
         "[AdConfig] Import AdConfig data complete, save to json", "adEventDelayTime"},
        {"Missions", [&] { missions.ImportDataComplete(); }, "Json/MissionsData",
         "[MissionsData] Import MissionData data complete, save to json", "GetLevel_X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a line logged by an earlier table could satisfy the check for this
        // one.
        log.Clear();
        c.import();
        EXPECT_TRUE(log.Contains(c.line));
        std::string text = Written(c.text);
        EXPECT_NE(text.find(c.content), std::string::npos) << text;
        // A line break followed by four spaces appears in indented output but not in compact JSON.
        EXPECT_NE(text.find("\n    "), std::string::npos) << "indented";
    }
    EXPECT_EQ(keeps.KeepsTableData.size(), 1u) << "rows without a building are removed";
    EXPECT_EQ(converters.ConvertersTableData.size(), 1u);
    EXPECT_EQ(islands.SceneOrder, std::vector<std::string>{"island_7"});
    EXPECT_EQ(config.RespawnMainPlayerDelay(), 3.0f);
    EXPECT_EQ(ads.AdEventDelayTime(), 15.0f);
    EXPECT_EQ(ads.AdConfigTableData.size(), 1u);
    EXPECT_EQ(Written("Json/AdsData").find("lost"), std::string::npos);
}

TEST_F(ImportHooksTest, BuildingsImportWritesDefinitionsAndBothTexts) {
    game::CurrencyData wood;
    wood.SetIdentity("Game/Currency/Wood", "Wood");
    game::BuildingData castle;
    castle.SetIdentity("Game/Buildings/Castle", "Castle");
    game::UpgradeBuildingData castleUpgrade;
    castleUpgrade.SetIdentity("Game/Buildings/CastleUpgradeData", "CastleUpgradeData");
    game::testing::FakeConfigResources resources;
    // The price rows name Wood by id, so the currency must be available for the prices to resolve.
    resources.folders[GameConfig::FolderCurrency] = {&wood};
    resources.folders[GameConfig::FolderBuildings] = {&castle, &castleUpgrade};
    GameConfig config;
    config.SetResources(&resources);
    game::BuildingsTableData table;
    // The table writes into definitions it finds through the config, so it must be bound before
    // the import runs.
    table.BindConfig(config);
    game::BuildingScheme first;
    // The level 1 row carries the price of building the castle; rows for higher levels carry
    // upgrade prices.
    first.BuildingID = "Castle";
    first.BuildLV = 1;
    first.PriceCurrency1 = "Wood";
    first.PriceValue1 = 12;
    // Copying keeps the building id and the currency, so the rows differ just in level and price.
    game::BuildingScheme second = first;
    second.BuildLV = 2;
    second.PriceValue1 = 30;
    // The default row in the middle has no building id. It must be dropped without disturbing the
    // rows around it, leaving two.
    table.BuildingTable = {first, game::BuildingScheme{}, second};

    table.ImportDataComplete();

    EXPECT_EQ(table.BuildingTable.size(), 2u);
    EXPECT_EQ(castle.MaxLevel(), 2);
    EXPECT_TRUE(log.Contains("[BuildingTableData] Import Building data complete, save to json"));
    std::vector<game::BuildingDataJson> buildings;
    std::vector<game::BuildingUpgradeDataJsonImport> upgrades;
    std::vector<quorvel::ReadProblem> problems;
    ASSERT_TRUE(game::ReadBuildingsJson(Written("Json/BuildingsData"), "BuildingsData", buildings, problems));
    ASSERT_TRUE(game::ReadBuildingsUpgradeJson(Written("Json/BuildingsUpgradeData"), "BuildingsUpgradeData", upgrades,
                                               problems));
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0].MaxLevel, 2);
    EXPECT_EQ(buildings[0].PricesBuild.at(0)->Amount(), 12);
    ASSERT_EQ(upgrades.size(), 1u);
    // Upgrade prices are keyed by the level being left: the price 30 from the level 2 row sits
    // under key 1.
    EXPECT_EQ(upgrades[0].ResourceLevels.at(1).UpgradePrices.at(0)->Amount(), 30);

    // The written texts apply back to the definitions as they were.
    castle.SetMaxLevel(0);
    // Max level and price are wiped first, so the checks below can pass only if the text puts them
    // back.
    castle.SetPriceBuild({});
    ASSERT_TRUE(config.ApplyBuildingsData(Written("Json/BuildingsData")));
    EXPECT_EQ(castle.MaxLevel(), 2);
    ASSERT_EQ(castle.PricesBuild().size(), 1u);
    // The text holds just the id Wood; applying it has to resolve that id to the live currency
    // object.
    EXPECT_EQ(castle.PricesBuild()[0]->Currency(), &wood);
}

} // namespace
