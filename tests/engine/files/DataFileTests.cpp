// Names and checks for files in the player's data folder.

#include "engine/files/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// The name is the path, a dot, the reason and the UTC stamp. While the callback reports a name as
// taken, a counter is added, and it starts at 2 because the plain name counts as the first.
TEST(SetAsideName, IsStampedInUtcAndCountsUpWhileANameIsTaken) {
    // 2026-12-27 23:05:09 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1798412709));
    std::set<std::string> taken;
    auto isTaken = [&](const std::string &name) { return taken.count(name) > 0; };
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        names.push_back(engine::SetAsideName("/d/prefs.json", "damaged", isTaken, when));
        // Feeding each result back as taken forces a new name from the same path, reason and time.
        taken.insert(names.back());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"/d/prefs.json.damaged-20261227T230509Z",
                                               "/d/prefs.json.damaged-20261227T230509Z-2",
                                               "/d/prefs.json.damaged-20261227T230509Z-3"}));
}

// Each test works in a folder named after itself, so tests run in parallel processes do not
// disturb one another's files.
class DataFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("castle-datafile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may leave its folder behind, and mkfifo fails on a name that
        // already exists.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    std::string Path(const char *name) const { return (_dir / name).string(); }

    fs::path _dir;
};

TEST_F(DataFileOnDisk, KindsAreFoundWithoutOpeningAndOnlyRegularFilesRead) {
    std::ofstream(Path("file")) << "text";
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    fs::create_directory(Path("folder"));
    // The target comes first and is never created. The next link points at a real file and so
    // counts as Regular.
    fs::create_symlink(Path("nothing"), Path("dangling"));
    fs::create_symlink(Path("file"), Path("link"));
    struct Row {
        const char *name;
        engine::DataFileKind kind;
    } rows[] = {{"file", engine::DataFileKind::Regular},          {"link", engine::DataFileKind::Regular},
                {"pipe", engine::DataFileKind::NotRegular},       {"folder", engine::DataFileKind::NotRegular},
                {"dangling", engine::DataFileKind::DanglingLink}, {"missing", engine::DataFileKind::Missing}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine::InspectDataFile(Path(row.name)), row.kind);
        std::string text;
        const bool isRead = static_cast<bool>(engine::ReadRegularFile(Path(row.name), text)); // a pipe never blocks
        EXPECT_EQ(isRead, row.kind == engine::DataFileKind::Regular);
    }
}

TEST_F(DataFileOnDisk, StaleTemporaryFilesGoButFoldersOfThatNameStay) {
    std::ofstream(Path("gamedata.tmp")) << "cut";
    EXPECT_TRUE(engine::RemoveStaleTemporaryOnDisk(Path("gamedata")));
    EXPECT_FALSE(fs::exists(Path("gamedata.tmp")));
    // The folder is empty, so a plain fs::remove would delete it; the check notices if files and
    // folders are no longer told apart.
    fs::create_directory(Path("prefs.json.tmp"));
    EXPECT_FALSE(engine::RemoveStaleTemporaryOnDisk(Path("prefs.json")));
    EXPECT_TRUE(fs::is_directory(Path("prefs.json.tmp")));
}

} // namespace
