/*
 * Runs ImportTableTool on page folders and checks both the container it returns and the files it
 * stores. A test writes asset files into a scratch content folder, runs the tool by table type
 * name, then reads the results back as objects or JSON. The cases cover a normal import, failures
 * that must not touch the asset, pages that are not valid UTF-8, and the buildings table, which
 * depends on other definitions in the content folder.
 */
#include "game/config/tables/ImportTableTool.h"

#include "game/config/tables/LevelsConfig.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kPages = fs::path(CASTLE_TEST_SOURCE_DIR) / "tables" / "fixtures" / "levels_pages";

// Reads raw bytes, so an unchanged asset can be proved by comparing strings. A file that does not
// exist gives an empty string.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ImportTableToolTest : public testing::Test {
protected:
    void SetUp() override {
        content = fs::temp_directory_path() /
                  ("import_table_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Just the folder is made here. The asset file is left to the tests, since one of them
        // first runs the tool without it.
        fs::create_directories(content / "Game/ConfigsData");
        assetFile = content / "Game/ConfigsData/LevelsData.json";
    }
    void TearDown() override { fs::remove_all(content); }

    // Replaces the whole file, and the temporary stream closes before the function returns, so the
    // tool sees complete text.
    void WriteAsset(const std::string &text) { std::ofstream(assetFile, std::ios::binary) << text; }

    fs::path content;
    fs::path assetFile;
    engine::LogCapture log;
};

TEST_F(ImportTableToolTest, FillsTheNamedContainerFromPages) {
    WriteAsset(R"({"type": "LevelsConfig", "fields": {"documentID": "levels-sheet"}})");
    std::unique_ptr<quorvel::DataContainerBase> container;

    ASSERT_TRUE(game::ImportTableTool::Run({"LevelsConfig", kPages.string(), content.string()}, container));

    // The tool returns the table through its base class; the cast also proves that the type name
    // produced the right table.
    auto *levels = dynamic_cast<game::LevelsConfig *>(container.get());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->DocumentId(), "levels-sheet");
    ASSERT_EQ(levels->LevelsConfigData.size(), 3u) << "no id column: every data line is a row";
    EXPECT_EQ(levels->LevelsConfigData[0].XPLevels, "40");
    EXPECT_EQ(levels->LevelsConfigData[0].CaptionLoc, "caption \"two\"");
    EXPECT_EQ(levels->LevelsConfigData[2].LevelUpgrades, 4);
    // Parsing the file again shows that the import saved the asset and kept documentID, which a
    // later download needs to find its document.
    auto stored = nlohmann::json::parse(ReadFile(assetFile));
    EXPECT_EQ(stored["fields"]["documentID"], "levels-sheet") << "the asset keeps its own fields";
}

TEST_F(ImportTableToolTest, FailuresLeaveTheAssetFileAlone) {
    std::unique_ptr<quorvel::DataContainerBase> container;
    // The type name is unknown, so the run fails whether or not an asset file exists.
    EXPECT_FALSE(game::ImportTableTool::Run({"NoSuchTable", kPages.string(), content.string()}, container));

    // The JSON stops where the value of fields should begin. Treating it as an empty asset and
    // saving would wipe out whatever the file still held.
    const std::string broken = R"({"type": "LevelsConfig", "fields": )";
    WriteAsset(broken);
    EXPECT_FALSE(game::ImportTableTool::Run({"LevelsConfig", kPages.string(), content.string()}, container));
    EXPECT_EQ(ReadFile(assetFile), broken) << "a file that could not be read is never overwritten";

    // This asset is readable and the page folder is missing, so the failure comes from the pages.
    // It is logged as a Bad URL, the same wording used for a service that cannot be reached.
    const std::string good = R"({"type": "LevelsConfig", "fields": {}})";
    WriteAsset(good);
    EXPECT_FALSE(
        game::ImportTableTool::Run({"LevelsConfig", (content / "missing").string(), content.string()}, container));
    EXPECT_EQ(ReadFile(assetFile), good);
    EXPECT_TRUE(log.Contains("Bad URL"));
}

// Exports saved in a legacy code page reach the stored JSON as valid text
// instead of ending the tool when the JSON is written.
TEST_F(ImportTableToolTest, PageThatIsNotUtf8IsStoredWithReplacementCharacters) {
    WriteAsset(R"({"type": "LevelsConfig", "fields": {"documentID": "levels-sheet"}})");
    const fs::path pages = content / "pages";
    fs::create_directories(pages);
    // The page starts with a UTF-8 byte order mark and ends the caption with the lone byte E9,
    // which is not valid UTF-8 before a line break. A hex escape takes every hex digit that
    // follows, so the text after one must not begin with a digit or a letter from A to F.
    std::ofstream(pages / "1989404377.csv", std::ios::binary) << "\xEF\xBB\xBFXPLevels,CaptionLoc\n40,caf\xE9\n";
    std::unique_ptr<quorvel::DataContainerBase> container;

    ASSERT_TRUE(game::ImportTableTool::Run({"LevelsConfig", pages.string(), content.string()}, container));

    auto *levels = dynamic_cast<game::LevelsConfig *>(container.get());
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->LevelsConfigData.size(), 1u);
    EXPECT_EQ(levels->LevelsConfigData[0].XPLevels, "40") << "the byte order mark is not part of the first header";
    // EF BF BD is the UTF-8 form of the replacement character U+FFFD: one bad byte becomes one
    // such character and the letters before it survive.
    EXPECT_EQ(levels->LevelsConfigData[0].CaptionLoc, "caf\xEF\xBF\xBD");
    // The character must be in the file as raw UTF-8 bytes; an escaped form would not match this
    // search.
    EXPECT_NE(ReadFile(content / "Json/LevelsData.json").find("caf\xEF\xBF\xBD"), std::string::npos);
}

// The buildings table writes into the definitions: the tool reads them from
// the content folder and stores the table's rows in its asset file.
TEST_F(ImportTableToolTest, BuildingsTableWritesDefinitionTextsAndKeepsItsRowsInTheAsset) {
    const fs::path buildingPages = fs::path(CASTLE_TEST_SOURCE_DIR) / "tables" / "fixtures" / "buildings_pages";
    fs::create_directories(content / "Game/Currency");
    fs::create_directories(content / "Game/Buildings");
    // The building rows refer to Wood and Xp by id, so both need definition files before the
    // import. The file name supplies the id, as the JSON holds just a type.
    for (const char *currency : {"Wood", "Xp"}) {
        std::ofstream(content / "Game/Currency" / (std::string(currency) + ".json")) << R"({"type": "CurrencyData"})";
    }
    std::ofstream(content / "Game/Buildings/Castle.json") << R"({"type": "BuildingData", "fields": {}})";
    // This definition has no fields entry at all, and the tool must accept that like an empty one.
    std::ofstream(content / "Game/Buildings/CastleUpgradeData.json") << R"({"type": "UpgradeBuildingData"})";
    // The asset shares its file name with the exported text but lives in Game/ConfigsData; the
    // export goes to the Json folder.
    const fs::path tableFile = content / "Game/ConfigsData/BuildingsData.json";
    std::ofstream(tableFile) << R"({"type": "BuildingsTableData", "fields": {"documentID": "buildings-sheet"}})";
    std::unique_ptr<quorvel::DataContainerBase> container;

    ASSERT_TRUE(
        game::ImportTableTool::Run({"BuildingsTableData", buildingPages.string(), content.string()}, container));

    auto stored = nlohmann::json::parse(ReadFile(tableFile));
    EXPECT_EQ(stored["fields"]["documentID"], "buildings-sheet");
    ASSERT_EQ(stored["fields"]["BuildingTable"].size(), 2u) << "the row without a building is dropped";
    // Index 1 is the second row left after the drop, and its price of 60 shows up again as the
    // upgrade price below.
    EXPECT_EQ(stored["fields"]["BuildingTable"][1]["PriceValue1"], 60);

    auto buildings = nlohmann::json::parse(ReadFile(content / "Json/BuildingsData.json"));
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0]["Id"], "Castle");
    EXPECT_EQ(buildings[0]["MaxLevel"], 2);
    // The building's own price is 10 Wood, and 20 Xp are granted on build; currencies are stored
    // by id, not as objects.
    EXPECT_EQ(buildings[0]["PricesBuild"], nlohmann::json::parse(R"([{"Id": "Wood", "Amount": 10}])"));
    EXPECT_EQ(buildings[0]["AddCurrencyOnBuild"], nlohmann::json::parse(R"([{"Id": "Xp", "Amount": 20}])"));
    auto upgrades = nlohmann::json::parse(ReadFile(content / "Json/BuildingsUpgradeData.json"));
    ASSERT_EQ(upgrades.size(), 1u);
    // Key 1 is the level being upgraded from, so moving from level 1 to level 2 costs 60 Wood.
    EXPECT_EQ(upgrades[0]["ResourceLevels"]["1"]["UpgradePrices"],
              nlohmann::json::parse(R"([{"Id": "Wood", "Amount": 60}])"));
    // An id that failed to resolve could leave an error behind, so the count guards the whole run.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
