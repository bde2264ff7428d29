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
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

namespace game {
namespace {

namespace fs = std::filesystem;

// The defaults describe a failure with code -1, so a load that never answers cannot pass for the
// success with code 0 that tests look for.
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

// Turns the callback into a return value. The optional tells "never answered" from "answered with
// failure". The callback refers to a local of this function, so an answer given after the return
// would write to a dead variable.
LoadAnswer LoadFrom(LocalStorageDao<GameDataVo> &dao) {
    std::optional<LoadAnswer> answer;
    dao.Load([&](bool success, std::shared_ptr<GameDataVo> record, int code) {
        answer = LoadAnswer{success, std::move(record), code};
    });
    EXPECT_TRUE(answer.has_value()) << "Load must answer before it returns";
    return answer.value_or(LoadAnswer{});
}

// A save may be answered after Save has returned, so Flush has to come before the answer is read
// and before the local it is written to goes away.
SaveAnswer SaveTo(LocalStorageDao<GameDataVo> &dao, const GameDataVo &data) {
    std::optional<SaveAnswer> answer;
    dao.Save(data, [&](bool success, int code) { answer = SaveAnswer{success, code}; });
    dao.Flush();
    EXPECT_TRUE(answer.has_value()) << "Flush must answer every save handed over";
    return answer.value_or(SaveAnswer{});
}

// An encoder that holds the writer inside its first encoding until opened,
// and counts the texts it was given.
class GatedEncoder {
public:
    // The returned function keeps a pointer to this gate, so the gate must outlive the store that
    // uses it. It must run on another thread than the test's, or the first Save would block before
    // the test could open the gate. Once open, the gate stays open and later encodings pass
    // straight through.
    SaveEncoder Encoder() {
        return [this](std::string_view json, std::string *error) {
            std::unique_lock lock(_mutex);
            // The text is recorded before the wait, so WaitForFirst can return while the encoding
            // is still held. It is stored as a string of its own because the view need not stay
            // valid after the call.
            _texts.emplace_back(json);
            _changed.notify_all();
            // Waiting releases the mutex, which lets WaitForFirst, Texts and Open take it while
            // the writer is held. The predicate covers spurious wake-ups and a gate opened before
            // the writer arrived.
            _changed.wait(lock, [this] { return _isOpen; });
            return DataCompressor::ZipStr2Str(json, error);
        };
    }
    // Returns once the writer has entered its first encoding. From then until Open, a write is
    // certain to be in flight.
    void WaitForFirst() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return !_texts.empty(); });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _isOpen = true;
        _changed.notify_all();
    }
    // Returns a copy made under the lock, since the writer may still be adding texts.
    std::vector<std::string> Texts() {
        std::lock_guard lock(_mutex);
        return _texts;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _isOpen = false;
    std::vector<std::string> _texts;
};

// Records that differ in a single field, so the count read back tells which save reached the file.
GameDataVo WithLaunchCount(int count) {
    GameDataVo data;
    data.LaunchCount = count;
    return data;
}

class StoreInMemory : public ::testing::Test {
protected:
    static constexpr const char *kFolder = "/data/castle";
    static constexpr const char *kPath = "/data/castle/gamedata";

    // Must stay above dao: members are built in order and destroyed in reverse, so the store is
    // built on an existing file system and can still finish a pending save when it is destroyed.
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
    // The separator comes here from the end of the folder instead of the start of the file name;
    // both spellings must lead to the same path.
    LocalStorageDao<GameDataVo> bare(files, "/data/castle/", "gamedata", Settings());
    EXPECT_EQ(bare.GetPath(), "/data/castle/gamedata"); // no separator is added or removed
}

// A missing file is the normal state before the first save, so it is a success with a null record.
// Callers have to check the record as well as the success flag.
TEST_F(StoreInMemory, NoFileAnswersSuccessWithNoRecord) {
    LoadAnswer answer = LoadFrom(dao);
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.record, nullptr);
    EXPECT_EQ(answer.code, 0);
    // Loading must not create a file or leave anything else behind.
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
    // The file holds exactly the encoded JSON, with no header, version mark or closing line break
    // around it.
    EXPECT_EQ(file, DataCompressor::ZipStr2Str(dao.GetJson(*data)).value());
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);

    LoadAnswer loaded = LoadFrom(dao);
    EXPECT_TRUE(loaded.success);
    ASSERT_NE(loaded.record, nullptr);
    // The records are compared through their JSON, which covers the serialised fields without
    // naming each one.
    EXPECT_EQ(dao.GetJson(*loaded.record), dao.GetJson(*data));
}

TEST_F(StoreInMemory, FailedWriteAnswersFailureAndKeepsThePreviousFile) {
    auto first = testing::FilledProfile();
    ASSERT_TRUE(SaveTo(dao, *first).success);
    // A copy, not a reference: a reference into the file table would show whatever the next save
    // left there, and the comparison would prove nothing.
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
    // A second store on the same files and path, with only the encoder changed. The encoder is the
    // usual one with a start step that fails, so the error takes the same way through the code as
    // a real zlib failure.
    LocalStorageDao<GameDataVo> failing(
        files, kFolder, "/gamedata", Settings(), [](std::string_view json, std::string *error) {
            return DataCompressor::ZipStr2Str(json, error, [](z_stream_s &) { return Z_MEM_ERROR; });
        });
    engine::LogCapture log;
    SaveAnswer answer = SaveTo(failing, GameDataVo());
    EXPECT_FALSE(answer.success);
    // An encoding failure has the same code as a failed file write. The log tells them apart: it
    // names [SaveWriter] here and [FileHandling] for the write.
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::WriteFailed));
    EXPECT_TRUE(log.Contains("[SaveWriter] cannot encode the save for /data/castle/gamedata")) << "no log line";
    // The capture starts after the good save, so the one error belongs to the failing one: the
    // layers must not each report it again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(files.Files().at(kPath), before);
    EXPECT_TRUE(OtherFiles().empty()) << "no temporary or empty file is left";
}

TEST_F(StoreInMemory, SavesDuringAWriteWaitForNothingAndOnlyTheLastOneIsWrittenNext) {
    // Declared before the store so that it is destroyed after it; the store's writer may call the
    // encoder until the store has ended.
    GatedEncoder gate;
    LocalStorageDao<GameDataVo> gated(files, kFolder, "/gamedata", Settings(), gate.Encoder());
    // The callbacks fill this list without a lock, so it is read only after Flush, when the saves
    // have been answered.
    std::vector<std::pair<int, bool>> answers;
    auto answerAs = [&](int which) {
        return [&answers, which](bool success, int) { answers.emplace_back(which, success); };
    };
    const GameDataVo one = WithLaunchCount(1), two = WithLaunchCount(2), three = WithLaunchCount(3);
    gated.Save(one, answerAs(1));
    gate.WaitForFirst(); // the first write is in flight and held
    gated.Save(two, answerAs(2));
    gated.Save(three, answerAs(3)); // replaces the second while it waits
    // The two later calls to Save have returned although the writer is still held, and neither has
    // started an encoding of its own.
    EXPECT_EQ(gate.Texts().size(), 1u) << "one write in flight at a time";
    gate.Open();
    gated.Flush();

    std::vector<std::string> texts = gate.Texts();
    // Three saves give two encodings: the first, already in flight, runs to its end, and the third
    // takes the second's place in the queue.
    ASSERT_EQ(texts.size(), 2u) << "the replaced save is never written";
    EXPECT_EQ(texts[0], gated.GetJson(one));
    EXPECT_EQ(texts[1], gated.GetJson(three));
    ASSERT_NE(gated.Import(kPath), nullptr);
    EXPECT_EQ(gated.Import(kPath)->LaunchCount, 3);
    // The second save counts as a success although its own data was never written: success means
    // that this record or a newer one is in the file. The answers keep the order of the calls.
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}))
        << "every save is answered, a replaced one with the write that replaced it";
}

// Before this save there is no file, so a load that did not wait would answer with a null record
// instead of the count 7.
TEST_F(StoreInMemory, LoadWaitsForTheWriteInFlight) {
    GatedEncoder gate;
    LocalStorageDao<GameDataVo> gated(files, kFolder, "/gamedata", Settings(), gate.Encoder());
    gated.Save(WithLaunchCount(7));
    gate.WaitForFirst();
    // The load blocks this thread until the write is done, so the gate has to be opened from
    // another one. The 20 ms give the load time to start waiting; the expected result does not
    // depend on them.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    LoadAnswer loaded = LoadFrom(gated);
    // Has to come before the ASSERT below: a failed assertion leaves the function, and destroying
    // a thread that is still joinable ends the whole process.
    opener.join();
    ASSERT_NE(loaded.record, nullptr);
    EXPECT_EQ(loaded.record->LaunchCount, 7);
}

// Sound Base64 around sound JSON, with zlib's header and checksum as the single thing wrong.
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

    // GoogleTest finds this function through the argument's type and prints the row's name instead
    // of its raw contents.
    friend void PrintTo(const DamagedRow &row, std::ostream *out) { *out << row.name; }
};

class DamagedSaveFile : public StoreInMemory, public ::testing::WithParamInterface<DamagedRow> {};

TEST_P(DamagedSaveFile, IsMovedAsideUnchangedAndNeverOverwritten) {
    const std::string &contents = GetParam().contents;
    // Placed directly in the file system, past the store's own encoder.
    files.PutFile(kPath, contents);
    engine::LogCapture log;

    LoadAnswer answer = LoadFrom(dao);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.record, nullptr);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileMovedAside));

    EXPECT_FALSE(dao.HasFile(kPath));
    std::vector<std::string> aside = OtherFiles();
    ASSERT_EQ(aside.size(), 1u);
    // rfind limited to position 0 is a "starts with" test. What follows the dash is left open, so
    // the naming can change without breaking the tests.
    EXPECT_EQ(aside[0].rfind("/data/castle/gamedata.damaged-", 0), 0u) << aside[0];
    EXPECT_EQ(files.Files().at(aside[0]), contents);
    EXPECT_TRUE(log.Contains(kPath));
    // The log has to name both the original path and the copy, or nobody could find the moved file
    // again.
    EXPECT_TRUE(log.Contains(aside[0]));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // A new profile saved afterwards leaves the damaged copy alone.
    ASSERT_TRUE(SaveTo(dao, GameDataVo()).success);
    EXPECT_EQ(files.Files().at(aside[0]), contents);
}

// The rows fail at different layers. "this is not a save" has 14 letters, which do not fill groups
// of four. PlainBase64Json decodes, but to JSON instead of a deflate stream. TruncatedJson
// inflates but does not parse. WrongShape parses, but "three" is no number for LaunchCount. An
// empty file is damage too, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedSaveFile,
    ::testing::Values(DamagedRow{"ZlibFramed", ZlibFramedBase64(R"({"LaunchCount":3})")},
                      DamagedRow{"PlainBase64Json", CollectionExtensions::Base64Encode(R"({"LaunchCount":3})")},
                      DamagedRow{"NotBase64", "this is not a save"}, DamagedRow{"Empty", ""},
                      DamagedRow{"TruncatedJson",
                                 DataCompressor::ZipStr2Str(R"({"LaunchCount":3,"LevelVo":{)").value()},
                      DamagedRow{"WrongShape", DataCompressor::ZipStr2Str(R"({"LaunchCount":"three"})").value()}),
    [](const auto &info) { return info.param.name; });

// Two damaged files in quick succession must not share a name, or the second move would replace
// the first copy. Their contents differ, so the last check shows that both survived.
TEST_F(StoreInMemory, SecondDamagedFileGetsItsOwnName) {
    files.PutFile(kPath, "broken one");
    LoadFrom(dao);
    files.PutFile(kPath, "broken two");
    LoadFrom(dao);
    std::vector<std::string> aside = OtherFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(files.Files().at(aside[0]), files.Files().at(aside[1]));
}

// The separate code tells the caller that the damaged bytes are still under the save's own name,
// where FileMovedAside would mean that the name is free.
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

// A failed read says nothing about the contents, so a save that may be good must not be moved. The
// code is the one for a file left in place; the log line tells the two cases apart.
TEST_F(StoreInMemory, FileThatCannotBeReadStaysInPlaceWithoutBeingCalledDamaged) {
    // An empty object is a valid save, as fields may be missing. This lets the second load succeed
    // once reads work again.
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
    // Export and Import work on the path they are given and report through their return value, so
    // no Flush is needed between them.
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
    // The one error is from the broken import. The save and both removals ran under the same
    // capture, so they logged none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

class StoreOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // folders. Leftovers of an earlier run that had the same id are deleted first.
        _root = fs::temp_directory_path() / ("castle-save-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
    }
    // The stores are locals of the test bodies, so they have ended, and finished their writing,
    // before the folder is deleted.
    void TearDown() override { fs::remove_all(_root); }

    // Two levels that SetUp does not create, so a first save has to make the whole chain of
    // folders.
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
    // The full listing is compared, so a temporary file left under any name would fail the test.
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
    // The empty braces stand for the end-of-stream iterator, so the whole file is read.
    std::string previous((std::istreambuf_iterator<char>(before)), {});

    // A folder where the temporary file must go makes the write fail.
    fs::create_directory(path + ".tmp");
    engine::LogCapture log;
    SaveAnswer answer = SaveTo(dao, GameDataVo());
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::WriteFailed));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // Opened anew by path, so it reads the file that now has this name even if the old one was
    // replaced.
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), previous);
}

TEST_F(StoreOnDisk, DamagedFileIsMovedAsideOnDisk) {
    fs::create_directories(Folder());
    std::string path = Folder() + "/gamedata";
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the load begins.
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
    // Together with the content check in the loop, this shows that the moved copy is the one thing
    // left in the folder.
    EXPECT_EQ(aside, 1);
}

TEST_F(StoreOnDisk, TheStoreEndsOnlyOnceTheSaveHandedOverIsOnDisk) {
    const std::string path = Folder() + "/gamedata";
    std::string expected;
    {
        LocalStorageDao<GameDataVo> dao(files, Folder(), "/gamedata", Settings());
        auto data = testing::FilledProfile();
        expected = DataCompressor::ZipStr2Str(dao.GetJson(*data)).value();
        // No callback and no Flush: the destructor at the closing brace has to wait for the write.
        // Without that wait, a game that quits right after saving would lose the save.
        dao.Save(*data);
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), expected);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// What other programs may leave where the save file goes.
struct HostileEntryRow {
    const char *name;
    std::function<void(const std::string &path)> make;
    const char *reason;
};

void PrintTo(const HostileEntryRow &row, std::ostream *out) {
    *out << row.name;
}

class HostileSaveEntry : public StoreOnDisk, public ::testing::WithParamInterface<HostileEntryRow> {};

TEST_P(HostileSaveEntry, IsSetAsideWithItsReasonWithoutBeingOpened) {
    fs::create_directories(Folder());
    const std::string path = Folder() + "/gamedata";
    GetParam().make(path);
    LocalStorageDao<GameDataVo> dao(files, Folder(), "/gamedata", Settings());
    engine::LogCapture log;
    LoadAnswer answer = LoadFrom(dao); // a named pipe opened for reading would block here
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileMovedAside));
    EXPECT_TRUE(log.Contains(GetParam().reason)) << "the log gives the reason";
    // symlink_status looks at the link itself. A plain exists follows it and would report a
    // dangling link as absent even if it had never been moved.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    int aside = 0;
    for (const auto &entry : fs::directory_iterator(Folder()))
        aside += entry.path().filename().string().rfind("gamedata.damaged-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(aside, 1);
    // Setting the entry aside must leave the name free, or the player could never save again.
    EXPECT_TRUE(SaveTo(dao, GameDataVo()).success) << "a new profile can be saved";
}

// The folder is given a child so that it cannot be removed like an empty directory and has to be
// renamed whole. The link's target is never created, so following it finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostileSaveEntry,
    ::testing::Values(
        HostileEntryRow{"NamedPipe", [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
                        "not a regular file"},
        HostileEntryRow{"Folder", [](const std::string &path) { fs::create_directories(path + "/inner"); },
                        "not a regular file"},
        HostileEntryRow{"DanglingLink", [](const std::string &path) { fs::create_symlink(path + "-gone", path); },
                        "a symbolic link to nothing"}),
    [](const auto &info) { return std::string(info.param.name); });

// A write that was cut short leaves its temporary file next to the last whole save. The load must
// take the save, ignore the leftover's contents and delete it.
TEST_F(StoreOnDisk, AStaleTemporaryFileIsRemovedAtLoadAndTheSaveStillReads) {
    LocalStorageDao<GameDataVo> dao(files, Folder(), "/gamedata", Settings());
    ASSERT_TRUE(SaveTo(dao, WithLaunchCount(5)).success);
    std::ofstream(Folder() + "/gamedata.tmp", std::ios::binary) << "cut short by a kill";
    LoadAnswer loaded = LoadFrom(dao);
    ASSERT_NE(loaded.record, nullptr);
    EXPECT_EQ(loaded.record->LaunchCount, 5);
    EXPECT_FALSE(fs::exists(Folder() + "/gamedata.tmp"));
}

TEST_F(StoreInMemory, ASaveThatInflatesBeyondTheLimitIsSetAside) {
    // One byte past the limit. A run of equal characters deflates to very little, so the size of
    // the file itself gives no warning.
    files.PutFile(kPath, DataCompressor::ZipStr2Str(std::string(DataCompressor::kMaxInflatedBytes + 1, ' ')).value());
    engine::LogCapture log;
    LoadAnswer answer = LoadFrom(dao);
    EXPECT_EQ(answer.code, static_cast<int>(SaveStoreCode::FileMovedAside));
    // Spaces alone are not valid JSON either, so the code would be the same after a parse error.
    // This text proves that the limit stopped the load.
    EXPECT_TRUE(log.Contains("inflates to more than 64 MB"));
    EXPECT_EQ(OtherFiles().size(), 1u);
}

TEST(FileHandlingHelpers, ReportAndLogFailures) {
    engine::MemoryFileSystem files;
    engine::LogCapture log;
    files.PutFile("/a/file", "x");
    // "/a/file" is a file and cannot serve as the folder for "inner", so creating the folder
    // fails; the helper returns false and logs once.
    EXPECT_FALSE(FileHandling::CreateDirectoryIfDoesntExistAndWriteAllText(files, "/a/file/inner", "y"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // A missing file counts as deleted: the result says that nothing is left at the path, not that
    // something was removed.
    EXPECT_TRUE(FileHandling::DeleteIfExists(files, "/a/missing"));
    EXPECT_TRUE(FileHandling::DeleteIfExists(files, "/a/file"));
    EXPECT_FALSE(files.Exists("/a/file"));
}

} // namespace
} // namespace game
