/*
 * Boots the headless game on data folders that are empty, already played or damaged, and checks
 * scene order, save timing, launch count and travel between levels. Subscriptions are made before
 * Boot, so the first signals are seen too. Signals, journals and log lines are recorded while
 * frames run, and the save on disk is then decoded outside the game's own code. While a game is
 * alive, its save store is flushed before the file is looked at. The data folder is declared ahead
 * of the game in each test, so it is removed only after the game has been destroyed.
 */
#include "HeadlessGame.h"

#include "game/core/save/GameDataVo.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A data folder of its own per test, removed afterwards.
class DataDir {
public:
    // The test name separates tests within a process and the process id separates processes
    // running at once. Clearing the path first removes leftovers of an earlier run that had the
    // same id.
    DataDir() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        path =
            (fs::temp_directory_path() / ("castle-e2e-" + std::string(info->name()) + "-" + std::to_string(::getpid())))
                .string();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataDir() { fs::remove_all(path); }
    std::string path;
};

// Reads the bytes unchanged, without newline translation. A file that can't be opened gives an
// empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The save file decoded by an independent reader: Base64, raw deflate, JSON.
std::string PythonField(const std::string &savePath, const std::string &field) {
    // The path and the field are passed as arguments, not pasted into the Python code. Window bits
    // of -15 mean deflate data without a zlib header. Error output is merged in, so a failed
    // decode shows its traceback in the failing comparison.
    const std::string command = "python3 -c \"import base64,json,sys,zlib; "
                                "d=json.loads(zlib.decompress(base64.b64decode(open(sys.argv[1]).read()),-15)); "
                                "print(d[sys.argv[2]])\" '" +
                                savePath + "' " + field + " 2>&1";
    std::string output;
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        // fgets takes at most 255 characters at a time; longer lines are joined again by the
        // appends.
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            output += buffer.data();
        ::pclose(pipe);
    }
    // print ends its line, so "1\n" has to become "1" before it is compared.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Boots on the data folder and runs `frames` frames, as `castle --headless --frames N --data-dir DIR` does.
struct HeadlessRun {
    HeadlessRun(const std::string &dataDir, int frames) : game(dataDir) {
        game.Boot();
        game.RunFrames(frames);
    }
    // Declared before the game, so the capture is in place while the game is built and still there
    // while it is destroyed.
    engine::LogCapture log;
    e2e::HeadlessGame game;
};

TEST(Boot, EmptyDataFolderBootsToTheMainLevelAndWritesANewProfile) {
    DataDir dir;
    engine::LogCapture log;
    std::vector<std::string> analytics;
    e2e::HeadlessGame game(dir.path);
    auto subscription = game.bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
        [&](const game::SignalAnalyticsCustomSend &signal) { analytics.push_back(signal.ToString()); });
    int64_t firstRequest = -1;
    // Keeps the frame of the first request only; -1 stands for none so far.
    auto saves = game.bus.GetStream<game::SignalSaveGame>().Subscribe([&] {
        if (firstRequest < 0)
            firstRequest = game.Frame();
    });
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveName() == "game_level"; }, 10));
    EXPECT_TRUE(game.views.loadingObject.ActiveSelf()) << "the boot loads behind the loading view";
    EXPECT_FALSE(game.views.cloudsObject.ActiveSelf());
    EXPECT_TRUE(game.SceneController().IsFirstGameInit());
    EXPECT_TRUE(log.Contains("[GameDataLoadController] loaded data is null create from default setting"));
    EXPECT_EQ(analytics, (std::vector<std::string>{"EventName: game_start, EventData: count=1"}));

    game.RunFrames(200);
    // Exactly one scope per load of "game". A scope that failed to build would add an entry of its
    // own and break this comparison.
    EXPECT_EQ(game.scopes, (scenes_test::Journal{"boot", "level game_level"}));
    EXPECT_EQ(game.ActiveName(), "game_level");
    EXPECT_NE(game.scenes.GetSceneByName("game"), nullptr) << "the services scene was added";
    // The order is part of the check: input and music come first, then the scene's inventory, and
    // the saved data last. The setters report a new profile because the folder held no save.
    EXPECT_EQ(game.journal,
              (scenes_test::Journal{"hide input", "main theme", "nav mesh inventory: cameras 2, surfaces 1",
                                    "camera inventory: cameras 2, surfaces 1", "currencies save: new profile",
                                    "buildings save: new profile"}));
    EXPECT_TRUE(game.SceneController().IsMainLevel());
    EXPECT_FALSE(game.SceneController().IsTravelLevel());

    game.SaveStore().Flush();
    ASSERT_TRUE(fs::exists(game.SavePath()));
    EXPECT_EQ(PythonField(game.SavePath(), "LaunchCount"), "1");
    EXPECT_EQ(PythonField(game.SavePath(), "LevelPlayerVirtual"), "1");
    EXPECT_GT(firstRequest, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the shipped scenes load without errors";
}

TEST(Boot, TheSaveIsWrittenInALatePhaseMoreThanTenFramesAfterTheFirstRequest) {
    DataDir dir;
    e2e::HeadlessGame game(dir.path);
    int64_t firstRequest = -1;
    auto saves = game.bus.GetStream<game::SignalSaveGame>().Subscribe([&] {
        if (firstRequest < 0)
            firstRequest = game.Frame();
    });
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return firstRequest > 0; }));
    // More than ten frames later means the eleventh. With the request in frame 5 and the count
    // still at 5, due is 16: ten frames run up to frame 15, and the single frame after the first
    // check is 16.
    const int64_t due = firstRequest + 11;
    game.RunFrames(static_cast<int>(due - game.Frame() - 1));
    // Flushing before the negative check gives it meaning, as a write already handed over could
    // otherwise still be on its way.
    game.SaveStore().Flush();
    EXPECT_FALSE(fs::exists(game.SavePath())) << "nothing before frame " << due;
    game.RunFrames(1);
    game.SaveStore().Flush();
    EXPECT_TRUE(fs::exists(game.SavePath())) << "handed to the writer in the late phase of frame " << due;
}

TEST(Boot, EachRunRaisesTheLaunchCountByOne) {
    DataDir dir;
    { HeadlessRun first(dir.path, 200); }
    {
        // The first run was destroyed with its block, so this one starts from the file it left
        // behind.
        HeadlessRun second(dir.path, 200);
        EXPECT_FALSE(second.log.Contains("loaded data is null"));
    }
    EXPECT_EQ(PythonField(dir.path + "/gamedata", "LaunchCount"), "2");
}

TEST(Boot, DamagedSaveIsKeptAsideAndANewProfileStarts) {
    DataDir dir;
    const std::string damaged = "this is not a save file";
    { std::ofstream(dir.path + "/gamedata") << damaged; }
    {
        HeadlessRun run(dir.path, 200);
        EXPECT_EQ(run.game.ActiveName(), "game_level");
        EXPECT_TRUE(run.log.Contains("[GameDataController] LoadLocalData() error responseCode = 2"));
        EXPECT_TRUE(run.log.Contains("[GameDataLoadController] loaded data is null create from default setting"));
    }
    std::vector<std::string> aside;
    // The part of the name after the prefix isn't fixed, so the file is found by how its name
    // starts. Exactly one must exist, with its content unchanged.
    for (const auto &entry : fs::directory_iterator(dir.path)) {
        if (entry.path().filename().string().rfind("gamedata.damaged-", 0) == 0)
            aside.push_back(ReadFile(entry.path()));
    }
    EXPECT_EQ(aside, (std::vector<std::string>{damaged}));
    EXPECT_EQ(PythonField(dir.path + "/gamedata", "LaunchCount"), "1");
}

TEST(Boot, TravelToTheIslandAndBack) {
    DataDir dir;
    e2e::HeadlessGame game(dir.path);
    game.Boot();
    // The boot scope and the main level's scope.
    ASSERT_TRUE(game.RunUntil([&] { return game.scopes.size() == 2; }));
    game.RunFrames(5);
    game.bus.Fire(game::SignalLevelPrepareComplete{});
    EXPECT_EQ(game.currency.added.size(), 2u) << "the main level's starting resources";
    // Holding the record keeps it alive, so the pointer comparison after the return can't be
    // fooled by a reused address.
    const auto mainRecord = game.Loader().CurrentGameData().GameDataVo->LevelMainVo;

    // With scaled time stopped, the half second behind the clouds must pass in unscaled time. A
    // wait on scaled time would never end and RunUntil would give up after 300 frames.
    game.kernel.GetTime().SetTimeScale(0.0f);
    const double asked = game.kernel.GetTime().UnscaledTime();
    game.SceneController().LoadTravelLevel(0);
    EXPECT_TRUE(game.views.cloudsObject.ActiveSelf());
    EXPECT_TRUE(game.views.animator->IsTriggerSet("cloudsOn"));
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveName() == "island_1"; }));
    EXPECT_GE(game.kernel.GetTime().UnscaledTime() - asked, 0.5);
    game.kernel.GetTime().SetTimeScale(1.0f);
    ASSERT_TRUE(game.RunUntil([&] { return game.scopes.size() == 3; }));
    EXPECT_EQ(game.scopes.back(), "level island_1");
    EXPECT_TRUE(game.SceneController().IsTravelLevel());
    EXPECT_FALSE(game.SceneController().IsMainLevel());
    auto data = game.Loader().CurrentGameData().GameDataVo;
    // On the main level both pointers name one record; on an island the played record is separate.
    EXPECT_NE(data->LevelVo, data->LevelMainVo);
    game.bus.Fire(game::SignalLevelPrepareComplete{});
    EXPECT_EQ(game.currency.added.size(), 3u) << "the island's record is new on every visit";

    // A save asked for in the island's last moments is written as its scope ends.
    const auto travelRecord = data->LevelVo;
    // Other scenes unload as well, so the name is checked and the save is asked for at the
    // island's end only.
    auto lastRequest = game.scenes.SceneUnloaded().Subscribe([&](engine::Scene &scene) {
        if (scene.Name() == "island_1")
            game.bus.Fire(game::SignalSaveGame{});
    });
    game.SceneController().LoadGameLevel();
    ASSERT_TRUE(game.RunUntil([&] { return game.scopes.size() == 4; }));
    game.scenes.SceneUnloaded().Unsubscribe(lastRequest);
    EXPECT_EQ(game.scopes.back(), "level game_level");
    // Twenty frames outlast the save delay of more than ten frames.
    game.RunFrames(20);
    data = game.Loader().CurrentGameData().GameDataVo;
    EXPECT_EQ(data->LevelMainVo.get(), mainRecord.get()) << "the island's record never replaces the main level's";
    EXPECT_NE(data->LevelVo.get(), travelRecord.get());
    EXPECT_EQ(data->LevelVo, data->LevelMainVo);
    game.bus.Fire(game::SignalLevelPrepareComplete{});
    EXPECT_EQ(game.currency.added.size(), 3u) << "the main level's record already got them";
    game.SaveStore().Flush();
    // Travelling there and back is not a new launch.
    EXPECT_EQ(PythonField(game.SavePath(), "LaunchCount"), "1");
}

} // namespace
