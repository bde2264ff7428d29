/*
 * Runs the table import tool on a small content folder in the temp directory, with fixture pages
 * in place of a downloaded sheet. A test writes the asset file, calls Run with the table name, the
 * page folder and the content root, then checks the container it filled and the file left on disk.
 * Failed runs must leave the file byte for byte as it was.
 */
#include "game/config/ImportTableTool.h"

#include "game/config/LevelsConfig.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Found from the path of this source file as compiled, so the source tree must still be there when
// the tests run.
const fs::path kPages = fs::path(__FILE__).parent_path() / "fixtures" / "levels_pages";

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ImportTableToolTest : public testing::Test {
protected:
    void SetUp() override {
        // The test name in the folder name keeps tests that run at the same time in separate
        // processes apart.
        content = fs::temp_directory_path() / ("import_table_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(content / "Game/ConfigsData");
        assetFile = content / "Game/ConfigsData/LevelsData.json";
    }
    void TearDown() override { fs::remove_all(content); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool reads it.
    void WriteAsset(const std::string& text) { std::ofstream(assetFile, std::ios::binary) << text; }

    fs::path content;
    fs::path assetFile;
    // Lives as long as the test, so it gathers the lines of every Run in it.
    engine::LogCapture log;
};

TEST_F(ImportTableToolTest, FillsTheNamedContainerFromPages) {
    WriteAsset(R"({"type": "LevelsConfig", "fields": {"documentID": "levels-sheet"}})");
    std::unique_ptr<quorvel::DataContainerBase> container;

    ASSERT_TRUE(game::ImportTableTool::Run({"LevelsConfig", kPages.string(), content.string()}, container));

    // The tool hands back the base type; the cast also proves that the name "LevelsConfig" chose
    // the right container.
    auto* levels = dynamic_cast<game::LevelsConfig*>(container.get());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->DocumentId(), "levels-sheet");
    ASSERT_EQ(levels->LevelsConfigData.size(), 3u) << "no id column: every data line is a row";
    EXPECT_EQ(levels->LevelsConfigData[0].XPLevels, "40");
    EXPECT_EQ(levels->LevelsConfigData[0].CaptionLoc, "caption \"two\"");
    EXPECT_EQ(levels->LevelsConfigData[2].LevelUpgrades, 4);
    auto stored = nlohmann::json::parse(ReadFile(assetFile));
    EXPECT_EQ(stored["fields"]["documentID"], "levels-sheet") << "the asset keeps its own fields";
}

TEST_F(ImportTableToolTest, FailuresLeaveTheAssetFileAlone) {
    std::unique_ptr<quorvel::DataContainerBase> container;
    EXPECT_FALSE(game::ImportTableTool::Run({"NoSuchTable", kPages.string(), content.string()}, container));

    // Cut off after "fields" on purpose, so that parsing fails.
    const std::string broken = R"({"type": "LevelsConfig", "fields": )";
    WriteAsset(broken);
    EXPECT_FALSE(game::ImportTableTool::Run({"LevelsConfig", kPages.string(), content.string()}, container));
    EXPECT_EQ(ReadFile(assetFile), broken) << "a file that could not be read is never overwritten";

    const std::string good = R"({"type": "LevelsConfig", "fields": {}})";
    WriteAsset(good);
    // The asset is valid this time and the page folder does not exist, so the failure comes from
    // the source of the pages.
    EXPECT_FALSE(game::ImportTableTool::Run({"LevelsConfig", (content / "missing").string(), content.string()}, container));
    EXPECT_EQ(ReadFile(assetFile), good);
    EXPECT_TRUE(log.Contains("Bad URL"));
}

} // namespace
