#include "game/screens/console/ConsoleFixture.h"

#include "platform/net/LoopbackServer.h"

#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/LocalStorageDao.h"
#include "game/core/save/SaveRecordJson.h"
#include "game/screens/console/SaveData.h"
#include "game/screens/console/UiDebugSavesView.h"

#include "platform/net/CurlRestClient.h"

#include "engine/files/MemoryFileSystem.h"
#include "engine/kernel/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using game::UiDebugSaveItem;
using game::UiDebugSavesView;

// What the store was asked, as the server saw it.
struct Seen {
    std::string method;
    std::string target; // raw, as sent
    std::string body;
};

class UiDebugSavesViewTest : public console_test::ConsoleFixture, public testing::Test {
protected:
    UiDebugSavesViewTest() {
        server.Http().set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
            std::lock_guard lock(seenMutex);
            seen.push_back({req.method, req.target, req.body});
            return httplib::Server::HandlerResponse::Unhandled;
        });
        data.gameData->LastLevelIndex = 3;
        data.gameData->MissionIndex = 7;
    }

    void Start(const std::string &base) {
        services.gameConfig->SetFirebasedb(base);
        saves = Panel<UiDebugSavesView>();
        ASSERT_NE(saves, nullptr);
        saves->Construct(*services.gameConfig, modal, data, load, store, levels, *console, rest, preferences);
        saves->Initialize();
        saves->Show(true);
    }
    void Start() { Start("http://" + server.Host()); }

    // Frames until `done` holds or two seconds pass.
    template <class Done> bool FramesUntil(Done done) {
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (Clock::now() > until)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A few frames' worth of answers that must not come.
    void FramesFor(std::chrono::milliseconds span) {
        FramesUntil([end = Clock::now() + span] { return Clock::now() > end; });
    }

    std::vector<Seen> Requests() {
        std::lock_guard lock(seenMutex);
        return seen;
    }
    game::UiDebugSavesExportView &ExportView() { return *saves->exportView.Get(); }
    game::UiDebugSavesImportView &ImportView() { return *saves->importView.Get(); }
    std::vector<UiDebugSaveItem *> Items() { return ImportView().collectionDebugSaveItems.Get()->GetItems(); }
    static std::string Caption(UiDebugSaveItem *item) { return item->caption.Get()->text; }

    void Export(const std::string &name) {
        saves->buttonExport.Get()->Click();
        ExportView().inputField.Get()->SetText(name);
        ExportView().buttonExport.Get()->Click();
    }
    // Lists the store with this answer to the listing.
    void ListWith(std::string body, int status = 200) {
        server.Http().Get("/DebugSaves/.json", [body, status](const httplib::Request &, httplib::Response &res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
        saves->buttonImport.Get()->Click();
    }
    // A stored save whose GET answers `body`.
    void Serve(const std::string &name, std::string body) {
        server.Http().Get("/DebugSaves/" + name + ".json", [body](const httplib::Request &, httplib::Response &res) {
            res.set_content(body, "application/json");
        });
    }
    std::string GoodRecord(int32_t lastLevelIndex) {
        game::GameDataVo record = *data.gameData;
        record.LastLevelIndex = lastLevelIndex;
        return game::SaveData{"travel", store.GetJson(record)}.ToJson();
    }

    testnet::LoopbackServer server;
    std::mutex seenMutex;
    std::vector<Seen> seen;
    monetisation_test::FakeGameData data;
    console_test::RecordingLoad load;
    engine::MemoryFileSystem files;
    game::LocalStorageDao<game::GameDataVo> store{
        files, "/data", "/gamedata",
        std::make_shared<game::JsonSerializerSettings>(game::JsonSerializerSettings::WithCustomResolver())};
    engine::MemoryPreferences preferences;
    platform::CurlRestClient rest{scheduler, [] {
                                      platform::CurlRestOptions options;
                                      options.timeout = std::chrono::milliseconds(500);
                                      options.maxBodyBytes = 64 * 1024;
                                      return options;
                                  }()};
    UiDebugSavesView *saves = nullptr;
};

TEST_F(UiDebugSavesViewTest, ExportPutsTheRecordUnderTheNameAsOneEscapedSegment) {
    std::string stored;
    server.Http().Put(R"(/DebugSaves/(.+)\.json)",
                      [&](const httplib::Request &req, httplib::Response &) { stored = req.body; });
    Start();

    Export("a/b?c#d e\xC3\xA9");
    ASSERT_TRUE(FramesUntil([&] { return !modal.texts.empty(); }));

    const std::vector<Seen> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].target, "/DebugSaves/a%2Fb%3Fc%23d%20e%C3%A9.json");
    std::string error;
    auto saveData = game::SaveData::FromJson(stored, error);
    ASSERT_TRUE(saveData) << error;
    EXPECT_EQ(saveData->Id, "a/b?c#d e\xC3\xA9");
    auto record = game::SaveRecordJson<game::GameDataVo>::FromJson(saveData->Data, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(store.GetJson(*record), store.GetJson(*data.gameData)) << "the stored Data reads back to the record";
    EXPECT_EQ(stored.find("{\"Id\":"), 0u) << "Id comes first";
    EXPECT_EQ(modal.texts.back(), "<color=#008000ff>Congratulations</color>\nthe save was successful");
    EXPECT_TRUE(ExportView().buttonExport.Get()->interactable);
    EXPECT_FALSE(ExportView().IsShow());
}

TEST_F(UiDebugSavesViewTest, TheExportNameDefaultsToARandomIdKeptInThePreferences) {
    Start();
    const std::string name = ExportView().inputField.Get()->GetText();
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    EXPECT_EQ(UiDebugSavesView::DeviceIdentifier(preferences), name) << "the same id every time";
}

struct NothingSentCase {
    const char *name;
    std::string base;  // "{server}" is the loopback server
    std::string typed; // the export name
    const char *error;
};

void PrintTo(const NothingSentCase &c, std::ostream *os) {
    *os << c.name;
}

class UiDebugSavesNothingSent : public UiDebugSavesViewTest, public testing::WithParamInterface<NothingSentCase> {};

TEST_P(UiDebugSavesNothingSent, LogsOneErrorAndLeavesTheButtonUsable) {
    const NothingSentCase &c = GetParam();
    Start(c.base == "{server}" ? "http://" + server.Host() : c.base);
    engine::LogCapture log;

    Export(c.typed);
    FramesFor(std::chrono::milliseconds(100));

    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(c.error)) << c.error;
    EXPECT_TRUE(modal.texts.empty());
    EXPECT_TRUE(ExportView().buttonExport.Get()->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UiDebugSavesNothingSent,
    testing::Values(NothingSentCase{"EmptyName", "{server}", "",
                                    "[UiDebugSavesView] Export: the save name is empty, nothing sent"},
                    NothingSentCase{"NoAddress", "", "name",
                                    "[UiDebugSavesView] Export: no store address (firebasedb is empty), nothing sent"}),
    [](const testing::TestParamInfo<NothingSentCase> &info) { return std::string(info.param.name); });

TEST_F(UiDebugSavesViewTest, AFailedStatusShowsTheErrorWithItsCode) {
    server.Http().Put(R"(/DebugSaves/(.+)\.json)",
                      [](const httplib::Request &, httplib::Response &res) { res.status = 500; });
    Start();

    Export("x");
    ASSERT_TRUE(FramesUntil([&] { return !modal.texts.empty(); }));
    ListWith("{}", 503);
    ASSERT_TRUE(FramesUntil([&] { return modal.texts.size() == 2; }));

    EXPECT_EQ(modal.texts[0], "<color=#ff0000ff>Ups</color>\nSomething went wrong\nStatusCode:\n500");
    EXPECT_EQ(modal.texts[1], "<color=#ff0000ff>Ups</color>\nSomething went wrong\nStatusCode:\n503");
    EXPECT_TRUE(Items().empty());
}

struct ListCase {
    const char *name;
    std::string body;
    std::vector<std::string> names;
    bool isError;
};

void PrintTo(const ListCase &c, std::ostream *os) {
    *os << c.name;
}

class UiDebugSavesList : public UiDebugSavesViewTest, public testing::WithParamInterface<ListCase> {};

TEST_P(UiDebugSavesList, ListsTheTrueEntriesInTheStoresOrder) {
    const ListCase &c = GetParam();
    Start();
    engine::LogCapture log;

    ListWith(c.body);
    FramesUntil([&] { return !Requests().empty(); });
    FramesFor(std::chrono::milliseconds(150));

    std::vector<std::string> captions;
    for (UiDebugSaveItem *item : Items()) {
        captions.push_back(Caption(item));
        EXPECT_FALSE(item->caption.Get()->richText) << "a stored name is never markup";
    }
    EXPECT_EQ(captions, c.names);
    EXPECT_EQ(Requests()[0].target, "/DebugSaves/.json?shallow=true");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.isError ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Listings, UiDebugSavesList,
                         testing::Values(ListCase{"StoreOrder",
                                                  R"({"zeta":true,"alpha":true,"<color=red>x</color>":true})",
                                                  {"zeta", "alpha", "<color=red>x</color>"},
                                                  false},
                                         ListCase{"NullIsEmpty", "null", {}, false},
                                         ListCase{"EntriesNotTrueSkipped",
                                                  R"({"a":true,"b":false,"c":1,"d":"true","e":true})",
                                                  {"a", "e"},
                                                  false},
                                         ListCase{"ArrayIsNoListing", R"(["a","b"])", {}, true},
                                         ListCase{"NotJson", "<html>", {}, true}),
                         [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST_F(UiDebugSavesViewTest, AGoodLoadReplacesTheRunningSaveAndLoadsTheMainLevelWithoutWriting) {
    Serve("travel", GoodRecord(5));
    Start();
    ListWith(R"({"travel":true})");
    ASSERT_TRUE(FramesUntil([&] { return Items().size() == 1; }));
    console->Show(true);

    Items()[0]->buttonSelect.Get()->Click();
    ASSERT_TRUE(FramesUntil([&] { return levels.gameLevelLoads > 0; }));

    ASSERT_EQ(load.cloudSaves.size(), 1u);
    EXPECT_EQ(load.cloudSaves[0]->LastLevelIndex, 5);
    EXPECT_EQ(load.cloudSaves[0]->MissionIndex, 7);
    EXPECT_EQ(levels.gameLevelLoads, 1);
    EXPECT_FALSE(console->IsShow());
    EXPECT_TRUE(files.Files().empty()) << "the next save request of the loaded game writes it";
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].target, "/DebugSaves/travel.json");
}

struct BadLoadCase {
    const char *name;
    std::string path; // what the item's GET gets
    std::string body;
    const char *error;
};

void PrintTo(const BadLoadCase &c, std::ostream *os) {
    *os << c.name;
}

class UiDebugSavesBadLoad : public UiDebugSavesViewTest, public testing::WithParamInterface<BadLoadCase> {};

TEST_P(UiDebugSavesBadLoad, LoadsNothingAndLogsWhy) {
    const BadLoadCase &c = GetParam();
    if (c.path == "redirect") {
        server.Http().Get("/DebugSaves/bad.json",
                          [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/elsewhere"); });
    } else if (c.path == "oversized") {
        Serve("bad", std::string(70 * 1024, ' ') + GoodRecord(1));
    } else {
        Serve("bad", c.body);
    }
    Start();
    ListWith(R"({"bad":true})");
    ASSERT_TRUE(FramesUntil([&] { return Items().size() == 1; }));
    engine::LogCapture log;

    Items()[0]->buttonSelect.Get()->Click();
    ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Error) > 0; }));
    FramesFor(std::chrono::milliseconds(50));

    EXPECT_TRUE(load.cloudSaves.empty());
    EXPECT_EQ(levels.gameLevelLoads, 0);
    EXPECT_TRUE(log.Contains(c.error)) << c.error;
    EXPECT_FALSE(Items()[0]->buttonSelect.Get()->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, UiDebugSavesBadLoad,
    testing::Values(
        BadLoadCase{"RecordNotJson", "", "{\"Id\":", "save 'bad' not loaded: the record is not JSON"},
        BadLoadCase{"RecordNotAnObject", "", "[1,2]", "save 'bad' not loaded: the record is not a JSON object"},
        BadLoadCase{"DataNotAString", "", R"({"Id":"bad","Data":{"MissionIndex":1}})",
                    "save 'bad' not loaded: the record's Data is not a string"},
        BadLoadCase{"IdMissing", "", R"({"Data":"{}"})", "save 'bad' not loaded: the record's Id is not a string"},
        BadLoadCase{"DataNoSavedGame", "", R"({"Id":"bad","Data":"[\"not a game\"]"})", "save 'bad' not loaded: "},
        BadLoadCase{"Redirect", "redirect", "", "redirect (status 302) refused"},
        BadLoadCase{"Oversized", "oversized", "", "body over 65536 bytes"}),
    [](const testing::TestParamInfo<BadLoadCase> &info) { return std::string(info.param.name); });

TEST_F(UiDebugSavesViewTest, ASilentStoreTimesOutWithoutAContinuation) {
    testnet::RawPort silent(testnet::RawPort::Mode::NeverAnswers);
    Start("http://" + silent.Host());
    engine::LogCapture log;

    Export("slow");
    ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Error) > 0; }));
    FramesFor(std::chrono::milliseconds(50));

    EXPECT_TRUE(log.Contains("no answer within 500 ms"));
    EXPECT_TRUE(modal.texts.empty());
    EXPECT_FALSE(ExportView().buttonExport.Get()->interactable) << "a request the client failed runs no continuation";
}

} // namespace
