/*
 * Checks when the save service writes the game record, what it puts into the record beforehand and
 * how it applies a loaded record to the game. Tests ask for a save, run kernel frames and then
 * compare the frames and file contents kept by a recording store. Fakes for the scene and the
 * application state supply the level, pause and quit conditions, and a shared journal records the
 * order of calls. The profile has to be loaded before the service works on it, and a requested
 * save reaches the store only through a late tick, an immediate write or a flush. The last test
 * swaps in a slow store to show that pause and quit wait for the disk.
 */
#include "game/core/scenes/GameDataController.h"

#include "game/core/scenes/GameDataLoadController.h"
#include "game/core/scenes/IReset.h"
#include "game/core/scenes/ISetLoadedData.h"
#include "game/core/services/ApplicationVersion.h"
#include "game/core/signals/AppSignals.h"

#include "SceneFixture.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include "game/core/save/DataCompressor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

using scenes_test::FakeApplicationState;
using scenes_test::FakeSceneController;
using scenes_test::Journal;
using scenes_test::RecordingStore;

// Notes its own name and the default flag, so one journal shows both the order of the receivers
// and what each was told. It also keeps the record it was given, which lets a test check that this
// is the live record and not a copy.
class JournalSetter final : public game::ISetLoadedData {
public:
    JournalSetter(Journal &journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void SetLoadedData(const std::shared_ptr<game::GameDataVo> &gameData, bool useDefaultData) override {
        received = gameData;
        _journal.push_back(_name + (useDefaultData ? " default" : " loaded"));
    }
    std::shared_ptr<game::GameDataVo> received;

private:
    Journal &_journal;
    std::string _name;
};

class JournalReset final : public game::IReset {
public:
    explicit JournalReset(Journal &journal) : _journal(journal) {}
    void Reset() override { _journal.push_back("scene reset"); }

private:
    Journal &_journal;
};

// A save service over a loaded profile, with its late hook in the kernel's
// late phase and scripted events in the update phase of chosen frames.
class GameDataControllerTest : public ::testing::Test {
protected:
    // The signals are declared and the profile is loaded before the controller is made, since the
    // controller is initialized at once and works on the loader's current record. Scripted events
    // run in Update and the late tick in LateUpdate, so a save requested in a frame is already
    // seen by that same frame's tick.
    GameDataControllerTest() {
        game::DeclareAppSignals(bus);
        loader.LoadLocalData();
        controller = MakeController();
        eventPhase = kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kHooks, "events", [this] {
            auto found = events.find(kernel.GetTime().FrameCount());
            if (found != events.end())
                found->second();
        });
        latePhase = kernel.AddPhaseCallback(engine::FramePhase::LateUpdate, engine::PhaseOrder::kHooks, "save", [this] {
            if (controller)
                controller->LateTick();
        });
    }

    // When the result is assigned to the controller member, the new controller is built and
    // initialized before the old one is destroyed, so for a moment both exist on the same bus,
    // store and application state.
    std::unique_ptr<game::GameDataController> MakeController() {
        auto made = std::make_unique<game::GameDataController>(bus, loader, std::vector<game::IReset *>{&reset},
                                                               std::vector<game::ISetLoadedData *>{&first, &second},
                                                               store, scene, application, kernel.GetTime());
        made->Initialize();
        return made;
    }

    // Does nothing if the frame count has already reached the given frame, so callers pass an
    // absolute count and not a number of frames to run.
    void RunTo(int64_t frame) {
        while (kernel.GetTime().FrameCount() < frame)
            kernel.RunFrame();
    }

    // Looks the record up on each call because a load or a reset can put another record in its
    // place. A reference kept across such a call would still mean the old one.
    game::GameDataVo &Data() { return *loader.CurrentGameData().GameDataVo; }

    // The members below are built in order of declaration: the store and the loader take the
    // kernel's time in their initializers, so the kernel must come first. The fixed step of a 60th
    // of a second makes frame counts repeatable.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    engine::SignalBus bus;
    Journal journal;
    FakeSceneController scene;
    FakeApplicationState application;
    RecordingStore store{kernel.GetTime()};
    game::GameDataLoadController loader{store, scene, kernel.GetTime()};
    JournalSetter first{journal, "first"};
    JournalSetter second{journal, "second"};
    JournalReset reset{journal};
    std::unique_ptr<game::GameDataController> controller;
    // Holds one action for each absolute frame count, so a second action set for the same frame
    // would replace the first.
    std::map<int64_t, std::function<void()>> events;
    // Both handles are declared last and are therefore destroyed first, before the event map and
    // the controller that their callbacks reach through the fixture.
    engine::PhaseHandle eventPhase;
    engine::PhaseHandle latePhase;
};

// One script of actions and the frames in which the store must be written, both counted on the
// row's own scale, where the first action falls on frame 100.
struct ThrottleRow {
    const char *name;
    std::vector<std::pair<int64_t, const char *>> events; // frame, action
    std::vector<int64_t> writes;
};

// The delay is counted from the first request of a burst and later requests do not extend it:
// saves at 100 to 105 give one write at 111, and a save at 112 starts a new delay that ends at
// 123. The delay also runs on during a pause. A save at 101 is due at 112, so a resume at 104
// still leaves the write at 112, while a resume at 130 comes after the due frame and the write
// follows in that very frame.
TEST_F(GameDataControllerTest, WritesOncePerBurstAndFlushesBeforeBlocking) {
    const std::vector<ThrottleRow> rows = {
        {"burst", {{100, "save"}, {101, "save"}, {102, "save"}, {103, "save"}, {105, "save"}}, {111}},
        {"second burst", {{100, "save"}, {105, "save"}, {112, "save"}}, {111, 123}},
        {"signal request", {{100, "signal"}}, {111}},
        {"request while paused, short pause", {{100, "pause"}, {101, "save"}, {104, "resume"}}, {112}},
        {"request while paused, long pause", {{100, "pause"}, {101, "save"}, {130, "resume"}}, {130}},
        {"pause flushes", {{100, "save"}, {103, "pause"}, {120, "resume"}}, {103}},
        {"quit flushes, then nothing", {{100, "save"}, {103, "quit"}, {104, "save"}, {106, "resume"}}, {103}},
        {"quit while paused flushes", {{100, "pause"}, {101, "save"}, {102, "quit"}}, {102}},
        {"level change flushes", {{100, "save"}, {102, "dispose"}}, {102}},
        {"nothing after quit, even at dispose", {{100, "quit"}, {101, "save"}, {102, "dispose"}}, {}},
    };
    for (const ThrottleRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Quit blocks writing for good, even after a resume, so a controller carried over from a
        // quit row would write nothing in the rows after it.
        controller = MakeController();
        store.writeFrames.clear();
        events.clear();
        // Shifts the row so that its frame 100 is the next frame to run. With the count at 0 the
        // base is -99 and frame 100 becomes count 1; after that row the count is 51, the base is
        // -48 and frame 100 becomes count 52.
        const int64_t base = kernel.GetTime().FrameCount() + 1 - 100; // frame "100" of the row, and so on
        for (const auto &[frame, action] : row.events) {
            // The copy gives the lambda a plain variable to capture, as C++17 does not allow
            // capturing a structured binding. Being a std::string, it also makes the comparisons
            // below compare text and not pointers.
            const std::string what = action;
            events[base + frame] = [this, what] {
                if (what == "save")
                    controller->Save();
                if (what == "signal")
                    bus.Fire(game::SignalSaveGame{});
                if (what == "pause")
                    application.Pause(true);
                if (what == "resume")
                    application.Pause(false);
                if (what == "quit")
                    application.Quit();
                if (what == "dispose")
                    controller->Dispose();
            };
        }
        // The latest expected write is at frame 130, so 20 more frames pass, longer than the
        // 11-frame delay, and an unwanted extra write would show up.
        RunTo(base + 150);
        std::vector<int64_t> writes;
        for (int64_t frame : store.writeFrames)
            writes.push_back(frame - base);
        EXPECT_EQ(writes, row.writes);
    }
}

TEST_F(GameDataControllerTest, MainLevelRecordIsOneInstanceAfterApplyingAndWriting) {
    auto main = Data().LevelMainVo;
    // Without a current level record there is nothing to take over, and the main-level record must
    // not be overwritten with null.
    Data().LevelVo = nullptr; // a write before any level applied the save (the boot)
    controller->GetActualGameDataForSave();
    EXPECT_EQ(Data().LevelMainVo, main);

    Data().LevelVo = std::make_shared<game::LevelVo>(); // as read from the file: two separate copies
    controller->ApplyGameData();
    // Compares the pointers, not the contents: on the main level both fields must share one
    // object, otherwise changes made through one would be missing from the other when the record
    // is written.
    EXPECT_EQ(Data().LevelVo, Data().LevelMainVo);

    Data().LevelVo = std::make_shared<game::LevelVo>(); // a service replaced the record
    controller->GetActualGameDataForSave();
    EXPECT_EQ(Data().LevelVo, Data().LevelMainVo);
    EXPECT_EQ(Data().LevelVo->Version, 4);
}

TEST_F(GameDataControllerTest, TravelLevelRecordSharesTransferredBuildingsAndBallistaTimes) {
    auto main = Data().LevelMainVo;
    auto kept = std::make_shared<game::BuildingVo>();
    kept->ShouldTransfer = true;
    auto left = std::make_shared<game::BuildingVo>();
    auto alsoKept = std::make_shared<game::BuildingVo>();
    alsoKept->ShouldTransfer = true;
    main->BuildingVo->Set("b1", kept);
    main->BuildingVo->Set("b2", left);
    main->BuildingVo->Set("b3", alsoKept);
    scene.isTravelLevel = true;

    // Only buildings marked for transfer are taken along, in their original order: b1 and b3
    // arrive, b2 stays behind. The building objects and the ballista times are shared with the
    // main-level record, so a change made on the travel level shows in both.
    controller->ApplyGameData();
    const auto &level = Data().LevelVo;
    ASSERT_NE(level, main);
    ASSERT_EQ(level->BuildingVo->Count(), 2u);
    EXPECT_EQ(level->BuildingVo->begin()->first, "b1");
    EXPECT_EQ(level->BuildingVo->begin()->second, kept);
    EXPECT_EQ((level->BuildingVo->begin() + 1)->second, alsoKept);
    EXPECT_EQ(level->BallistasLastUsedTime, main->BallistasLastUsedTime);

    // Prepares the record but does not write it, which is why the store still has nothing to read
    // back.
    controller->GetActualGameDataForSave();
    EXPECT_EQ(Data().LevelMainVo, main) << "a write on a travel level keeps the main-level record";
    EXPECT_EQ(store.ReadBack(), nullptr) << "nothing written yet";
}

TEST_F(GameDataControllerTest, LevelChangeFlushFromATravelLevelKeepsTheMainLevelRecord) {
    auto main = Data().LevelMainVo;
    main->BuildingVo->Set("farm", std::make_shared<game::BuildingVo>()); // stays on the main level
    scene.isTravelLevel = true;
    controller->ApplyGameData();
    auto travel = Data().LevelVo;
    controller->Save();
    // The scope ends while the levels are unloaded, when the active scene no
    // longer is the travel level.
    scene.isTravelLevel = false;
    // The scene now denies being a travel level, so a flush that relied on its answer at this
    // moment would put the travel record over the main one. The farm is not marked for transfer,
    // so the file would then hold 0 buildings instead of 1.
    controller->Dispose();
    ASSERT_EQ(store.writeFrames.size(), 1u);
    EXPECT_EQ(Data().LevelMainVo, main);
    EXPECT_EQ(Data().LevelVo, travel);
    auto written = store.ReadBack();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->LevelMainVo->BuildingVo->Count(), 1u);
}

TEST_F(GameDataControllerTest, FailedWriteIsLoggedWithTheStoresCodeAndKeepsThePreviousFile) {
    controller->Save();
    controller->Dispose();
    // Waits for the write to finish, so the text read next is the complete earlier file.
    store.Flush();
    std::string previous;
    ASSERT_TRUE(store.files.ReadAllText(RecordingStore::kPath, previous));

    controller = MakeController();
    store.files.FailWrites(true);
    engine::LogCapture log;
    Data().LaunchCount += 1;
    controller->Save();
    // A save requested between frames is due 11 frames later, and 12 frames leave one to spare.
    RunTo(kernel.GetTime().FrameCount() + 12);
    store.Flush();
    EXPECT_TRUE(log.Contains("[GameDataController] SaveLocalData() error responseCode = 1"));
    std::string after;
    ASSERT_TRUE(store.files.ReadAllText(RecordingStore::kPath, after));
    EXPECT_EQ(after, previous);
}

// What a store purchase is confirmed on: true only once the file holds the record.
TEST_F(GameDataControllerTest, WriteNowAnswersWhetherTheFileWasWritten) {
    Data().LaunchCount = 7;
    controller->Save();
    ASSERT_TRUE(controller->WriteNow());
    EXPECT_EQ(store.ReadBack()->LaunchCount, 7);
    EXPECT_FALSE(controller->IsSavePending()) << "the write carried the pending save";

    store.files.FailWrites(true);
    Data().LaunchCount = 8;
    EXPECT_FALSE(controller->WriteNow());
    store.files.FailWrites(false);
    // Write failures are switched off first, so the next refusal can come only from the pause. No
    // save is pending at this point, so the pause itself flushes nothing and the file keeps the
    // value 7.
    application.Pause(true);
    EXPECT_FALSE(controller->WriteNow()) << "writes are blocked while paused";
    EXPECT_EQ(store.ReadBack()->LaunchCount, 7);
}

TEST_F(GameDataControllerTest, LastLevelIndexOutsideTheOrderBecomesZero) {
    scene.sceneOrder = {"island_01", "island_02", "island_03"};
    // With three scenes the valid indexes are 0 to 2, so 2 is kept, while 3, the first one past
    // the end, becomes 0 just like 7 and -1. The corrected index must reach both the record and
    // the scene controller.
    const std::vector<std::pair<int, int>> rows = {{0, 0}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}};
    for (const auto &[saved, applied] : rows) {
        SCOPED_TRACE(saved);
        Data().LastLevelIndex = saved;
        controller->ApplyGameData();
        EXPECT_EQ(Data().LastLevelIndex, applied);
        EXPECT_EQ(scene.currentLevelIndex, applied);
    }
}

TEST_F(GameDataControllerTest, ApplyingRepairsNullPartsAndHandsTheRecordToReceiversInOrder) {
    Data().UnitsUpgrades = nullptr;
    Data().LevelMainVo->BuildZoneAccumulated = nullptr;
    Data().LevelMainVo->BallistasLastUsedTime = nullptr;
    Data().CurrenciesAddTransaction = nullptr;
    Data().LastRewardCurrenciesInBattleForMissions = nullptr;

    controller->ApplyGameData();
    EXPECT_NE(Data().UnitsUpgrades, nullptr);
    // The null parts were set on the main-level record but are checked through the current level
    // record, because applying on the main level makes both the same object.
    EXPECT_NE(Data().LevelVo->BuildZoneAccumulated, nullptr);
    EXPECT_NE(Data().LevelVo->BallistasLastUsedTime, nullptr);
    EXPECT_NE(Data().CurrenciesAddTransaction, nullptr);
    EXPECT_NE(Data().LastRewardCurrenciesInBattleForMissions, nullptr);
    // The receivers are told "default" because the fixture loaded from an empty store, and they
    // come in the order in which they were passed to the controller.
    EXPECT_EQ(journal, (Journal{"first default", "second default"}));
    EXPECT_EQ(first.received.get(), &Data());
    EXPECT_FALSE(controller->IsSavePending()) << "applying writes nothing and requests nothing";
}

TEST_F(GameDataControllerTest, ResetMakesANewProfileResetsTheScenesAndRequestsASave) {
    // Holding the old record keeps its memory in use, so the new record cannot get the same
    // address and the pointer comparison below is reliable.
    auto old = loader.CurrentGameData().GameDataVo;
    bool published = false;
    auto subscription = controller->OnReset().Subscribe([&] {
        published = true;
        journal.push_back("on reset");
    });
    engine::LogCapture log;
    controller->Reset();
    EXPECT_TRUE(log.Contains("[GameDataController] Reset()"));
    EXPECT_NE(loader.CurrentGameData().GameDataVo, old);
    EXPECT_TRUE(loader.CurrentGameData().IsDefaultData);
    // The scenes are reset before the event goes out, so subscribers find them already reset. The
    // receivers of loaded data leave no entry, which shows that a reset does not apply the new
    // record by itself.
    EXPECT_EQ(journal, (Journal{"scene reset", "on reset"}));
    EXPECT_TRUE(published);
    EXPECT_TRUE(controller->IsSavePending());
}

TEST_F(GameDataControllerTest, StampsBeforeEveryWrite) {
    scene.currentLevelIndex = 3;
    Data().NoAdsOffer = std::make_shared<game::NoAdsOfferVo>();
    // Asking for the offer is enough to stamp the record: the level index and the application
    // version are current right after this call, before any save was requested.
    EXPECT_EQ(controller->GetNoAdsOffer(), Data().NoAdsOffer);
    EXPECT_EQ(Data().LastLevelIndex, 3);
    EXPECT_EQ(Data().ApplicationVersion, std::string(game::ApplicationVersion()));

    controller->Save();
    RunTo(kernel.GetTime().FrameCount() + 12);
    auto written = store.ReadBack();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->LastLevelIndex, 3);
    EXPECT_EQ(written->LevelMainVo->Version, 4);
}

} // namespace

namespace {

// Pause and quit may be followed by the end of the process: each returns
// only once the save it flushed is on disk, however long the write takes.
TEST(GameDataControllerStore, PauseAndQuitReturnOnlyOnceThePendingSaveIsOnDisk) {
    const std::vector<std::pair<const char *, std::function<void(FakeApplicationState &)>>> rows = {
        {"quit", [](FakeApplicationState &application) { application.Quit(); }},
        {"pause", [](FakeApplicationState &application) { application.Pause(true); }},
    };
    for (const auto &[name, raise] : rows) {
        SCOPED_TRACE(name);
        engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                              std::make_unique<engine::ManualUtcClock>()};
        FakeSceneController scene;
        FakeApplicationState application;
        // Delays the packing of the save by 50 milliseconds, so a handler that returned without
        // waiting would be caught with no file on disk.
        RecordingStore store{kernel.GetTime(), [](std::string_view json, std::string *error) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 return game::DataCompressor::ZipStr2Str(json, error);
                             }};
        game::GameDataLoadController loader{store, scene, kernel.GetTime()};
        loader.LoadLocalData();
        engine::SignalBus bus;
        game::DeclareAppSignals(bus);
        game::GameDataController saver(bus, loader, {}, {}, store, scene, application, kernel.GetTime());
        saver.Initialize();
        saver.Save();
        raise(application);
        // Checked straight after the event and without flushing the store, because a flush here
        // would do the waiting that the handler itself has to do.
        EXPECT_TRUE(store.files.Exists(RecordingStore::kPath)) << "the write was still in flight";
        saver.Dispose();
    }
}

} // namespace
