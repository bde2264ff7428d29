/*
 * Checks that importing a table over HTTP stores the same files as importing it from a folder of
 * exported pages. A loopback server hands out the fixture pages by their gid, and ImportTableTool
 * runs once per source on two content folders that start out identical. The stored files are then
 * compared byte for byte. A second case points the import at a port that refuses connections and
 * expects the asset to stay as it was.
 */
#include "game/config/tables/ImportTableTool.h"

#include "game/config/tables/LevelsConfig.h"

#include "platform/net/CurlHttpClient.h"
#include "platform/net/LoopbackServer.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kPages = fs::path(CASTLE_TEST_SOURCE_DIR) / "tables" / "fixtures" / "levels_pages";
// The asset starts without rows. Its documentID becomes the document part of the requested
// address, so it must match the route registered in SetUp.
const std::string kAsset = R"({"type": "LevelsConfig", "fields": {"documentID": "levels-sheet"}})";

// Binary mode keeps line endings as stored, so comparisons are exact. A missing file reads as an
// empty string.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Two content folders holding the same levels asset: one filled from the
// exported pages, one from the loopback service serving the same texts.
class ImportTableServiceTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("import_service_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char *name : {"folder", "service"}) {
            fs::create_directories(root / name / "Game/ConfigsData");
            // The temporary stream closes at the end of the statement, so the asset is fully on
            // disk before any import reads it.
            std::ofstream(root / name / "Game/ConfigsData/LevelsData.json", std::ios::binary) << kAsset;
        }
        server.Http().Get(R"(/spreadsheets/d/levels-sheet/export)",
                          [this](const httplib::Request &req, httplib::Response &res) {
                              // The target is recorded before the page is looked up, so a request
                              // answered with 404 would show in the list too.
                              targets.push_back(req.target);
                              // The gid names the page file: gid 1989404377 is served from
                              // 1989404377.csv.
                              fs::path page = kPages / (req.get_param_value("gid") + ".csv");
                              if (!fs::exists(page)) {
                                  res.status = 404;
                                  return;
                              }
                              res.set_content(ReadFile(page), "text/csv");
                          });
    }
    void TearDown() override { fs::remove_all(root); }

    // The empty second argument means there is no page folder, so pages come from the service
    // instead. The scheme is plain http to suit the loopback server. The container is dropped
    // because these tests judge the stored files.
    bool ImportFromService(const std::string &host) {
        game::ImportService service;
        service.http = http.get();
        service.host = host;
        service.scheme = "http";
        std::unique_ptr<quorvel::DataContainerBase> container;
        return game::ImportTableTool::Run({"LevelsConfig", "", (root / "service").string()}, container, &service);
    }

    fs::path root;
    testnet::LoopbackServer server;
    std::vector<std::string> targets; // written on the server's thread, read after the run
    std::unique_ptr<platform::CurlHttpClient> http = platform::CurlHttpClient::ForLoopbackTests();
    engine::LogCapture log;
};

TEST_F(ImportTableServiceTest, DownloadedPagesStoreWhatTheFolderImportStores) {
    std::unique_ptr<quorvel::DataContainerBase> fromFolder;
    ASSERT_TRUE(game::ImportTableTool::Run({"LevelsConfig", kPages.string(), (root / "folder").string()}, fromFolder));

    ASSERT_TRUE(ImportFromService(server.Host()));

    // Comparing the whole list also proves that exactly one request was made.
    EXPECT_EQ(targets, (std::vector<std::string>{
                           "/spreadsheets/d/levels-sheet/export?format=csv&id=levels-sheet&gid=1989404377"}));
    for (const char *file : {"Game/ConfigsData/LevelsData.json", "Json/LevelsData.json"}) {
        EXPECT_EQ(ReadFile(root / "service" / file), ReadFile(root / "folder" / file)) << file;
    }
    // Two missing files would both read as empty and compare equal above, so this check makes sure
    // something was written.
    EXPECT_FALSE(ReadFile(root / "service/Json/LevelsData.json").empty());
    EXPECT_TRUE(log.Contains("[ImportTableTool] Downloading page '1989404377'..."));
}

TEST_F(ImportTableServiceTest, ServiceThatIsNotListeningIsABadUrlAndTheAssetStays) {
    testnet::RawPort closed(testnet::RawPort::Mode::Refuses);

    EXPECT_FALSE(ImportFromService(closed.Host()));

    EXPECT_TRUE(log.Contains("[ImportQueue] Bad URL 'http://" + closed.Host() +
                             "/spreadsheets/d/levels-sheet/export?format=csv&id=levels-sheet&gid=1989404377'"));
    // The failed download must leave the asset byte for byte as SetUp wrote it, and no table text
    // may appear beside it.
    EXPECT_EQ(ReadFile(root / "service/Game/ConfigsData/LevelsData.json"), kAsset);
    EXPECT_FALSE(fs::exists(root / "service/Json/LevelsData.json"));
}

} // namespace
