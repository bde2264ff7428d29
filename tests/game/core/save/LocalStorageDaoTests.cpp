// The save file store: paths, answers and codes, damaged files moved aside
// and never overwritten, failed writes that keep the previous file.

#include "SaveTestProfiles.h"

#include "engine/files/MemoryFileSystem.h"
#include "game/core/save/Base64.h"
#include "game/core/save/CollectionExtensions.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/save/FileHandling.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LocalStorageDao.h"
#include "platform/DiskFileSystem.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace game {
namespace {

namespace fs = std::filesystem;

struct LoadAnswer {
    bool success = false;
    std::shared_ptr<GameDataVo> record;
    int code = -1;
};

struct SaveAnswer {
    bool success = false;
    int code = -1;
};

std::shared_ptr<const JsonSerializerSettings> Settings() {
    return std::make_shared<const JsonSerializerSettings>(JsonSerializerSettings::WithCustomResolver());
}

LoadAnswer LoadFrom(LocalStorageDao<GameDataVo> &dao) {
    std::optional<LoadAnswer> answer;
    dao.Load([&](bool success, std::shared_ptr<GameDataVo> record, int code) {
        answer = LoadAnswer{success, std::move(record), code};
    });
    EXPECT_TRUE(answer.has_value()) << "Load must answer before it returns";
    return answer.value_or(LoadAnswer{});
}

SaveAnswer SaveTo(LocalStorageDao<GameDataVo> &dao, const GameDataVo &data) {
    std::optional<SaveAnswer> answer;
    dao.Save(data, [&](bool success, int code) { answer = SaveAnswer{success, code}; });
    EXPECT_TRUE(answer.has_value()) << "Save must answer before it returns";
    return answer.value_or(SaveAnswer{});
}

class StoreInMemory : public ::testing::Test {
protected:
    static constexpr const char *kFolder = "/data/castle";
    static constexpr const char *kPath = "/data/castle/gamedata";

    engine::MemoryFileSystem files;
    LocalStorageDao<GameDataVo> dao{files, kFolder, "/gamedata", Settings()};

    // The files other than the save itself.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> paths;
        for (const auto &[path, contents] : files.Files()) {
            if (path != kPath)
                paths.push_back(path);
        }
        return paths;
    }
};

TEST_F(StoreInMemory, PathIsTheFolderFollowedByTheFileName) {
    EXPECT_EQ(dao.GetPath(), "/data/castle/gamedata");
    LocalStorageDao<GameDataVo> bare(files, "/data/castle/", "gamedata", Settings());
    EXPECT_EQ(bare.GetPath(), "/data/castle/gamedata"); // no separator is added or removed
}

TEST_F(StoreInMemory, NoFileAnswersSuccessWithNoRecord) {
    LoadAnswer answer = LoadFrom(dao);
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.record, nullptr);
    EXPECT_EQ(answer.code, 0);
    EXPECT_TRUE(files.Files().empty());
}

TEST_F(StoreInMemory, SaveCreatesTheFolderAndLoadReadsTheRecordBack) {
    auto data = testing::FilledProfile();
    SaveAnswer saved = SaveTo(dao, *data);
    EXPECT_TRUE(saved.success);
    EXPECT_EQ(saved.code, 0);
    EXPECT_TRUE(files.HasFolder(kFolder));
    ASSERT_TRUE(dao.HasFile(kPath));

    const std::string &file = files.Files().at(kPath);
    EXPECT_EQ(file, DataCompressor::ZipStr2Str(dao.GetJson(*data)).value());
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);

    LoadAnswer loaded = LoadFrom(dao);
    EXPECT_TRUE(loaded.success);
    ASSERT_NE(loaded.record, nullptr);
    EXPECT_EQ(dao.GetJson(*loaded.record), dao.GetJson(*data));
}

TEST_F(StoreInMemory, FailedWriteAnswersFailureAndKeepsThePreviousFile) {
    auto first = testing::FilledProfile();
    ASSERT_TRUE(SaveTo(dao, *first).success);
    std::string before = files.Files().at(kPath);

    files.FailWrites(true);
    engine::LogCapture log;
    GameDataVo other;
    SaveAnswer answer = SaveTo(dao, other);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::WriteFailed));
    EXPECT_TRUE(log.Contains("[FileHandling] cannot write /data/castle/gamedata"));
    EXPECT_EQ(files.Files().at(kPath), before);
}

TEST_F(StoreInMemory, DeflateThatCannotStartFailsTheSaveAndKeepsThePreviousFile) {
    ASSERT_TRUE(SaveTo(dao, *testing::FilledProfile()).success);
    std::string before = files.Files().at(kPath);
    LocalStorageDao<GameDataVo> failing(
        files, kFolder, "/gamedata", Settings(), [](std::string_view json, std::string *error) {
            return DataCompressor::ZipStr2Str(json, error, [](z_stream_s &) { return Z_MEM_ERROR; });
        });
    engine::LogCapture log;
    SaveAnswer answer = SaveTo(failing, GameDataVo());
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::WriteFailed));
    EXPECT_TRUE(log.Contains("[LocalStorageDao] cannot encode the save for /data/castle/gamedata")) << "no log line";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(files.Files().at(kPath), before);
    EXPECT_TRUE(OtherFiles().empty()) << "no temporary or empty file is left";
}

std::string ZlibFramedBase64(const std::string &json) {
    uLongf size = compressBound(json.size());
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, reinterpret_cast<const Bytef *>(json.data()), json.size());
    out.resize(size);
    return Base64::Encode(out);
}

struct DamagedRow {
    const char *name;
    std::string contents;
};

class DamagedSaveFile : public StoreInMemory, public ::testing::WithParamInterface<DamagedRow> {};

TEST_P(DamagedSaveFile, IsMovedAsideUnchangedAndNeverOverwritten) {
    const std::string &contents = GetParam().contents;
    files.PutFile(kPath, contents);
    engine::LogCapture log;

    LoadAnswer answer = LoadFrom(dao);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.record, nullptr);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileMovedAside));

    EXPECT_FALSE(dao.HasFile(kPath));
    std::vector<std::string> aside = OtherFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].rfind("/data/castle/gamedata.damaged-", 0), 0u) << aside[0];
    EXPECT_EQ(files.Files().at(aside[0]), contents);
    EXPECT_TRUE(log.Contains(kPath));
    EXPECT_TRUE(log.Contains(aside[0]));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // A new profile saved afterwards leaves the damaged copy alone.
    ASSERT_TRUE(SaveTo(dao, GameDataVo()).success);
    EXPECT_EQ(files.Files().at(aside[0]), contents);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedSaveFile,
    ::testing::Values(DamagedRow{"ZlibFramed", ZlibFramedBase64(R"({"LaunchCount":3})")},
                      DamagedRow{"PlainBase64Json", CollectionExtensions::Base64Encode(R"({"LaunchCount":3})")},
                      DamagedRow{"NotBase64", "this is not a save"}, DamagedRow{"Empty", ""},
                      DamagedRow{"TruncatedJson",
                                 DataCompressor::ZipStr2Str(R"({"LaunchCount":3,"LevelVo":{)").value()},
                      DamagedRow{"WrongShape", DataCompressor::ZipStr2Str(R"({"LaunchCount":"three"})").value()}),
    [](const auto &info) { return info.param.name; });

TEST_F(StoreInMemory, SecondDamagedFileGetsItsOwnName) {
    files.PutFile(kPath, "broken one");
    LoadFrom(dao);
    files.PutFile(kPath, "broken two");
    LoadFrom(dao);
    std::vector<std::string> aside = OtherFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(files.Files().at(aside[0]), files.Files().at(aside[1]));
}

TEST_F(StoreInMemory, DamagedFileThatCannotBeMovedStaysInPlaceWithItsOwnCode) {
    files.PutFile(kPath, "broken");
    files.FailMoves(true);
    engine::LogCapture log;
    LoadAnswer answer = LoadFrom(dao);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileNotMovedAside));
    EXPECT_EQ(files.Files().at(kPath), "broken");
    EXPECT_TRUE(OtherFiles().empty());
    EXPECT_TRUE(log.Contains("stays in place"));
}

TEST_F(StoreInMemory, FileThatCannotBeReadStaysInPlaceWithoutBeingCalledDamaged) {
    std::string good = DataCompressor::ZipStr2Str("{}").value();
    files.PutFile(kPath, good);
    files.FailReads(true);
    engine::LogCapture log;
    LoadAnswer answer = LoadFrom(dao);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileNotMovedAside));
    EXPECT_EQ(files.Files().at(kPath), good);
    EXPECT_TRUE(OtherFiles().empty());
    EXPECT_TRUE(log.Contains("[LocalStorageDao] cannot read save file /data/castle/gamedata"));

    files.FailReads(false); // the next attempt reads it
    EXPECT_TRUE(LoadFrom(dao).success);
}

TEST_F(StoreInMemory, ExportImportAndRemove) {
    auto data = testing::FilledProfile();
    ASSERT_TRUE(dao.Export(*data, "/backup/copy"));
    auto imported = dao.Import("/backup/copy");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(dao.GetJson(*imported), dao.GetJson(*data));

    engine::LogCapture log;
    files.PutFile("/backup/broken", "nope");
    EXPECT_EQ(dao.Import("/backup/broken"), nullptr);
    EXPECT_TRUE(log.Contains("/backup/broken"));
    EXPECT_TRUE(dao.HasFile("/backup/broken")); // not the store's file: left where it is

    ASSERT_TRUE(SaveTo(dao, *data).success);
    dao.Remove();
    EXPECT_FALSE(dao.HasFile(kPath));
    dao.Remove(); // nothing left to delete is fine
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

class StoreOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("castle-save-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    std::string Folder() const { return (_root / "deep" / "castle").string(); }

    fs::path _root;
    engine::DiskFileSystem files;
};

TEST_F(StoreOnDisk, SavingCreatesAMissingFolderAndLeavesNoTemporaryFile) {
    LocalStorageDao<GameDataVo> dao(files, Folder(), "/gamedata", Settings());
    auto data = testing::FilledProfile();
    ASSERT_TRUE(SaveTo(dao, *data).success);
    ASSERT_TRUE(fs::is_regular_file(Folder() + "/gamedata"));
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(Folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"gamedata"});

    LoadAnswer loaded = LoadFrom(dao);
    ASSERT_TRUE(loaded.success);
    ASSERT_NE(loaded.record, nullptr);
    EXPECT_EQ(dao.GetJson(*loaded.record), dao.GetJson(*data));
}

TEST_F(StoreOnDisk, FailedWriteLeavesThePreviousFileWhole) {
    LocalStorageDao<GameDataVo> dao(files, Folder(), "/gamedata", Settings());
    ASSERT_TRUE(SaveTo(dao, *testing::FilledProfile()).success);
    std::string path = Folder() + "/gamedata";
    std::ifstream before(path, std::ios::binary);
    std::string previous((std::istreambuf_iterator<char>(before)), {});

    // A folder where the temporary file must go makes the write fail.
    fs::create_directory(path + ".tmp");
    engine::LogCapture log;
    SaveAnswer answer = SaveTo(dao, GameDataVo());
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::WriteFailed));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), previous);
}

TEST_F(StoreOnDisk, DamagedFileIsMovedAsideOnDisk) {
    fs::create_directories(Folder());
    std::string path = Folder() + "/gamedata";
    std::ofstream(path, std::ios::binary) << "eJyrVgrKz0kt";
    LocalStorageDao<GameDataVo> dao(files, Folder(), "/gamedata", Settings());
    LoadAnswer answer = LoadFrom(dao);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileMovedAside));
    EXPECT_FALSE(fs::exists(path));
    int aside = 0;
    for (const auto &entry : fs::directory_iterator(Folder())) {
        ++aside;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "eJyrVgrKz0kt");
    }
    EXPECT_EQ(aside, 1);
}

TEST(FileHandlingHelpers, ReportAndLogFailures) {
    engine::MemoryFileSystem files;
    engine::LogCapture log;
    files.PutFile("/a/file", "x");
    EXPECT_FALSE(FileHandling::CreateDirectoryIfDoesntExistAndWriteAllText(files, "/a/file/inner", "y"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(FileHandling::DeleteIfExists(files, "/a/missing"));
    EXPECT_TRUE(FileHandling::DeleteIfExists(files, "/a/file"));
    EXPECT_FALSE(files.Exists("/a/file"));
}

} // namespace
} // namespace game
