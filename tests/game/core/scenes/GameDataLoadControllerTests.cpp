/*
 * Checks how the saved game gets from the store into memory, and what takes its place when the
 * file is missing, outdated, damaged or cannot be read. Each test prepares the fake file system or
 * a throwing store, runs a load and looks at the current record, the default flag, the answer to
 * the callback and the write block. The block links loading to saving: once it is set, a save
 * service on the same loader must leave the file alone. A record from the cloud takes a separate
 * path that skips the version check.
 */
#include "game/core/scenes/GameDataLoadController.h"

#include "game/core/scenes/GameDataController.h"
#include "game/core/signals/AppSignals.h"

#include "SceneFixture.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>

namespace {

using scenes_test::FakeSceneController;
using scenes_test::RecordingStore;

class GameDataLoadControllerTest : public ::testing::Test {
protected:
    // A record in the file, written through the store's own format.
    void WriteFile(const game::GameDataVo &record) { ASSERT_TRUE(store.Export(record, RecordingStore::kPath)); }

    // Returns the contents of the files set aside, not their paths. A reverse search limited to
    // position 0 matches only if the path starts with the prefix, so the save file itself is not
    // included.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> aside;
        for (const auto &[path, text] : store.files.Files()) {
            if (path.rfind(std::string(RecordingStore::kPath) + ".damaged-", 0) == 0)
                aside.push_back(text);
        }
        return aside;
    }

    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    FakeSceneController scene;
    RecordingStore store{kernel.GetTime()};
    game::GameDataLoadController loader{store, scene, kernel.GetTime()};
};

TEST_F(GameDataLoadControllerTest, NoFileStartsANewProfile) {
    engine::LogCapture log;
    // The creation time is taken from the real clock, so it is checked to lie between a reading
    // before the load and one after it.
    const game::DateTime before = game::DateTime::UtcNow();
    // Starts with the opposite of the expected answer, so a callback that is never called fails
    // the test too.
    bool answer = false;
    loader.LoadLocalData([&](bool success) { answer = success; });
    EXPECT_TRUE(answer);
    const game::LoadedData &loaded = loader.CurrentGameData();
    ASSERT_NE(loaded.GameDataVo, nullptr);
    EXPECT_TRUE(loaded.IsDefaultData);
    EXPECT_EQ(loaded.GameDataVo->LevelPlayerVirtual, 1);
    EXPECT_GE(loaded.GameDataVo->CreateAccountDateTime.Ticks(), before.Ticks());
    EXPECT_LE(loaded.GameDataVo->CreateAccountDateTime.Ticks(), game::DateTime::UtcNow().Ticks());
    EXPECT_TRUE(log.Contains("[GameDataLoadController] loaded data is null create from default setting"));
    EXPECT_TRUE(log.Contains("[GameDataController] LoadLocalData() complete useDefaultData = True; localData = "));
}

TEST_F(GameDataLoadControllerTest, OutdatedOrMissingMainLevelRecordIsReplacedByAnEmptyVersionFour) {
    struct Row {
        const char *name;
        bool hasMain;
        int version;
        bool keepsBuildings;
    };
    // Only version 4 keeps its buildings; versions 3 and 0 and a missing record end as an empty
    // record of version 4. The player level, launch count and currencies lie outside the
    // main-level record and must come through unchanged in every row.
    for (const Row &row : {Row{"version 3", true, 3, false}, Row{"version 0", true, 0, false},
                           Row{"no main-level record", false, 0, false}, Row{"version 4", true, 4, true}}) {
        SCOPED_TRACE(row.name);
        game::GameDataVo saved;
        saved.PlayerLevel = 7;
        saved.LaunchCount = 12;
        saved.Currencies->Set("Gold", 250);
        if (row.hasMain) {
            saved.LevelMainVo->Version = row.version;
            saved.LevelMainVo->BuildingVo->Set("keep", std::make_shared<game::BuildingVo>());
        } else {
            saved.LevelMainVo = nullptr;
        }
        WriteFile(saved);
        // A loader that has not loaded yet makes sure that the record checked comes from this
        // row's file and not from the row before.
        game::GameDataLoadController fresh{store, scene, kernel.GetTime()};
        fresh.LoadLocalData();
        const auto &loaded = fresh.CurrentGameData();
        ASSERT_NE(loaded.GameDataVo, nullptr);
        EXPECT_FALSE(loaded.IsDefaultData);
        ASSERT_NE(loaded.GameDataVo->LevelMainVo, nullptr);
        EXPECT_EQ(loaded.GameDataVo->LevelMainVo->Version, 4);
        EXPECT_EQ(loaded.GameDataVo->LevelMainVo->BuildingVo->Count(), row.keepsBuildings ? 1u : 0u);
        EXPECT_EQ(loaded.GameDataVo->PlayerLevel, 7);
        EXPECT_EQ(loaded.GameDataVo->LaunchCount, 12);
        EXPECT_EQ((*loaded.GameDataVo->Currencies)["Gold"], 250);
    }
}

TEST_F(GameDataLoadControllerTest, DamagedFileIsKeptAsideAndANewProfileStarts) {
    store.files.PutFile(RecordingStore::kPath, "not a save at all");
    engine::LogCapture log;
    bool answer = true;
    loader.LoadLocalData([&](bool success) { answer = success; });
    EXPECT_FALSE(answer);
    EXPECT_TRUE(log.Contains("[GameDataController] LoadLocalData() error responseCode = 2"));
    ASSERT_NE(loader.CurrentGameData().GameDataVo, nullptr);
    EXPECT_TRUE(loader.CurrentGameData().IsDefaultData);
    // Moving the damaged file aside frees the save path, so the new profile may be written there
    // without losing the old contents.
    EXPECT_FALSE(loader.IsWriteBlocked());
    EXPECT_EQ(AsideFiles(), (std::vector<std::string>{"not a save at all"}));
}

TEST_F(GameDataLoadControllerTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    store.files.PutFile(RecordingStore::kPath, "not a save at all");
    // With the move refused, the damaged file stays at the save path, and blocking writes is the
    // one thing that protects it.
    store.files.FailMoves(true);
    loader.LoadLocalData();
    EXPECT_TRUE(loader.IsWriteBlocked());
    ASSERT_NE(loader.CurrentGameData().GameDataVo, nullptr) << "the game goes on with a new profile";

    engine::SignalBus bus;
    game::DeclareAppSignals(bus);
    scenes_test::FakeApplicationState application;
    game::GameDataController saver(bus, loader, {}, {}, store, scene, application, kernel.GetTime());
    saver.Initialize();
    saver.Save();
    // This fixture has no late hook in the kernel, so the tick is called by hand. Twenty frames
    // are more than the 11-frame save delay, so the first request falls due within the loop.
    for (int i = 0; i < 20; ++i) {
        kernel.RunFrame();
        saver.LateTick();
    }
    // A fresh request just before disposal also covers the flush on a level change, which does not
    // wait for the delay.
    saver.Save();
    saver.Dispose();
    store.Flush();
    std::string text;
    ASSERT_TRUE(store.files.ReadAllText(RecordingStore::kPath, text));
    EXPECT_EQ(text, "not a save at all");
}

// The second load finds garbage, but a record is already held, so it stays the same object. A new
// profile is made after a failed load only when there is no record in memory yet.
TEST_F(GameDataLoadControllerTest, FailedLoadKeepsTheRecordInMemory) {
    loader.LoadLocalData();
    auto held = loader.CurrentGameData().GameDataVo;
    store.files.PutFile(RecordingStore::kPath, "garbage");
    loader.LoadLocalData();
    EXPECT_EQ(loader.CurrentGameData().GameDataVo, held);
}

TEST_F(GameDataLoadControllerTest, CloudSaveReplacesTheRecordWithoutUpgradeAndSetsTheLevelIndex) {
    auto record = std::make_shared<game::GameDataVo>();
    record->LevelMainVo->Version = 2;
    record->LastLevelIndex = 5;
    loader.SetCloudSave(record);
    EXPECT_EQ(loader.CurrentGameData().GameDataVo, record);
    EXPECT_FALSE(loader.CurrentGameData().IsDefaultData);
    // Version 2 would be replaced by an empty record when read from a file; here the caller's own
    // object is taken over as it is.
    EXPECT_EQ(record->LevelMainVo->Version, 2);
    EXPECT_EQ(scene.currentLevelIndex, 5);
}

} // namespace

namespace {

// A store whose load throws, as an allocation failure on a huge file did.
class ThrowingStore final : public game::ILocalStorageDao<game::GameDataVo> {
public:
    void Save(const game::GameDataVo &, SaveResponse) override { ++saves; }
    void Flush() override {}
    // Throws before the response is called, so the store gives no answer and the loader has to
    // catch the exception and answer by itself.
    void Load(LoadResponse) override { throw std::bad_alloc(); }
    bool Export(const game::GameDataVo &, const std::string &) override { return false; }
    std::shared_ptr<game::GameDataVo> Import(const std::string &) override { return nullptr; }
    void Remove() override {}
    std::string GetJson(const game::GameDataVo &) override { return {}; }
    const game::JsonSerializerSettings &JsonSerializerSettings() const override { return settings; }

    game::JsonSerializerSettings settings;
    int saves = 0;
};

TEST(GameDataLoadControllerBootStep, ALoadThatThrowsIsLoggedAndTheBootGoesOnWithoutOverwritingTheFile) {
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    FakeSceneController scene;
    ThrowingStore store;
    game::GameDataLoadController loader{store, scene, kernel.GetTime()};
    engine::LogCapture log;
    // An optional tells "not answered" apart from "answered false", which a plain bool could not
    // do.
    std::optional<bool> answer;
    loader.LoadLocalData([&](bool success) { answer = success; });
    ASSERT_TRUE(answer.has_value()) << "the boot waits for this answer";
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(log.Contains("[GameDataLoadController] the boot step 'load the saved game' failed"));
    ASSERT_NE(loader.CurrentGameData().GameDataVo, nullptr) << "a new profile serves the run";
    EXPECT_TRUE(loader.IsWriteBlocked()) << "the file that could not be read must not be overwritten";
}

} // namespace
