/*
 * Checks the small application services one by one: saved switches and volumes, focus, pause and
 * quit events, clocks, the watcher that waits for the SDK, and two motion components. Each test
 * builds its own kernel, preferences or scene and drives time by running frames by hand, so the
 * results depend on frame counts and not on the machine. The SDK is the exception, a process-wide
 * object that its fixture resets after each test. Expected values follow from the 0.02 s step, for
 * example 225 frames being 4.5 s.
 */
#include "game/core/services/ApplicationState.h"
#include "game/core/services/Bob.h"
#include "game/core/services/GameSettingsProvider.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/services/RemoteConfigController.h"
#include "game/core/services/Rotate.h"
#include "game/core/services/TimeProvider.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "platform/FilePreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

namespace {

// Time moves by 0.02 s for each frame run and the UTC clock is set by hand, so no test waits for
// real time or reads the system clock.
engine::Kernel MakeKernel() {
    return engine::Kernel(std::make_unique<engine::FixedStepTimeSource>(0.02),
                          std::make_unique<engine::ManualUtcClock>());
}

// --- Settings ---

using Getter = bool (game::GameSettingsProvider::*)() const;
using Setter = void (game::GameSettingsProvider::*)(bool);

// One switch as data: its preference key and pointers to the matching getter and setter, so a
// single test body covers every switch.
struct SwitchRow {
    const char *key;
    Getter get;
    Setter set;

    // GoogleTest finds this by argument-dependent lookup and prints the key in a failure message,
    // where it would otherwise dump the bytes of the member pointers.
    friend void PrintTo(const SwitchRow &row, std::ostream *out) { *out << row.key; }
};

class GameSettingsSwitch : public ::testing::TestWithParam<SwitchRow> {};

// Fixes the stored form of a switch: an absent key reads as on, a set writes 0 or 1, and any of
// the other integers tried here reads as off.
TEST_P(GameSettingsSwitch, AbsentReadsOnAndOnlyOneReadsOn) {
    const SwitchRow &row = GetParam();
    engine::MemoryPreferences prefs;
    game::GameSettingsProvider settings(prefs);
    EXPECT_TRUE((settings.*row.get)());
    EXPECT_FALSE(prefs.HasKey(row.key)) << "reading writes nothing";

    (settings.*row.set)(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt(row.key, -1), 0);
    EXPECT_FALSE((settings.*row.get)());
    (settings.*row.set)(true);
    EXPECT_EQ(prefs.GetInt(row.key, -1), 1);
    EXPECT_TRUE((settings.*row.get)());
    // 2 and -1 would both be true in a plain conversion to bool, so they show that the getter
    // compares with 1.
    for (int stored : {2, -1, 0}) {
        prefs.SetInt(row.key, stored);
        EXPECT_FALSE((settings.*row.get)()) << "stored " << stored;
    }
}

// The key also becomes the test name, so a new row needs a unique key made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Switches, GameSettingsSwitch,
                         ::testing::Values(SwitchRow{"HapticOn", &game::GameSettingsProvider::HapticOn,
                                                     &game::GameSettingsProvider::SetHapticOn},
                                           SwitchRow{"MusicOn", &game::GameSettingsProvider::MusicOn,
                                                     &game::GameSettingsProvider::SetMusicOn},
                                           SwitchRow{"SoundOn", &game::GameSettingsProvider::SoundOn,
                                                     &game::GameSettingsProvider::SetSoundOn}),
                         [](const auto &info) { return std::string(info.param.key); });

TEST(GameSettingsProvider, VolumesReadOneWhenAbsent) {
    engine::MemoryPreferences prefs;
    game::GameSettingsProvider settings(prefs);
    EXPECT_FLOAT_EQ(settings.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings.SoundVolume(), 1.0f);
    // Reading a volume must leave the key absent, just as with the switches.
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
    settings.SetSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("SoundVolume"), 0.25f);
}

TEST(GameSettingsProvider, ASetIsSavedAndReadInTheNextRun) {
    const std::string folder = ::testing::TempDir() + "/castle_settings_next_run";
    // A folder left behind by an interrupted run could already hold a value, so it is removed
    // before the first write.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner scope destroys the first store before the second one opens the same path, so
        // the value read below can only have come from the file.
        engine::FilePreferences prefs(folder + "/prefs.json");
        game::GameSettingsProvider(prefs).SetMusicOn(false);
    }
    engine::FilePreferences next(folder + "/prefs.json");
    EXPECT_EQ(next.GetInt("MusicOn", -1), 0);
    EXPECT_FALSE(game::GameSettingsProvider(next).MusicOn());
    // The sound switch was never written, so it must still read its default of on after the
    // reload.
    EXPECT_TRUE(game::GameSettingsProvider(next).SoundOn());
    std::filesystem::remove_all(folder);
}

// --- Application state ---

class FakeNetwork final : public game::INetworkReachability {
public:
    bool IsReachable() const override { return isReachable; }
    // Read on every call, so a test can change the answer after the state object has been built.
    bool isReachable = false;
};

// Each kernel event publishes its own value and the latest one wins; focus and pause are not
// combined into one state.
TEST(ApplicationState, FocusAndPauseBothPublishAndQuitIsFinal) {
    engine::Kernel kernel = MakeKernel();
    FakeNetwork network;
    game::ApplicationState state(kernel, network);
    state.Initialize();
    std::vector<bool> published;
    int quits = 0;
    auto pauses = state.OnApplicationPause().Subscribe([&](bool paused) { published.push_back(paused); });
    auto quit = state.OnApplicationQuit().Subscribe([&] { ++quits; });

    kernel.SetFocused(false);
    EXPECT_TRUE(state.IsPaused()) << "a focus loss alone pauses";
    EXPECT_EQ(published, std::vector<bool>{true});
    kernel.SetPaused(true);
    // Focus returns while the kernel is still paused, yet IsPaused turns false because this event
    // came last.
    kernel.SetFocused(true);
    EXPECT_FALSE(state.IsPaused());
    kernel.SetPaused(false);
    // In order: focus lost gives true, pause gives true, focus back gives false, resume gives
    // false. Repeated values are published too, so an observer must accept true twice in a row.
    EXPECT_EQ(published, (std::vector<bool>{true, true, false, false}));

    EXPECT_FALSE(state.IsApplicationQuit());
    kernel.RaiseQuit();
    EXPECT_TRUE(state.IsApplicationQuit());
    EXPECT_EQ(quits, 1);

    EXPECT_FALSE(state.HasInternet());
    // Nothing is raised to announce the change, so HasInternet has to ask the network again
    // instead of keeping its first answer.
    network.isReachable = true;
    EXPECT_TRUE(state.HasInternet());

    state.Dispose();
    // Without the dispose this focus loss would publish a fifth value.
    kernel.SetFocused(false);
    EXPECT_EQ(published.size(), 4u) << "nothing after dispose";
}

// --- Time ---

TEST(TimeProvider, ReadsTheKernelClocks) {
    auto clock = std::make_unique<engine::ManualUtcClock>();
    // 86400 seconds is one day after the Unix epoch, which gives the 2 January 1970 expected
    // below. The clock has to be set here because the next line moves it into the kernel and
    // leaves this pointer null.
    clock->Set(std::chrono::system_clock::time_point(std::chrono::seconds(86400)));
    engine::Kernel kernel(std::make_unique<engine::FixedStepTimeSource>(0.02), std::move(clock));
    game::TimeProvider time(kernel);
    kernel.GetTime().SetTimeScale(0.5f);
    kernel.RunFrame();
    kernel.RunFrame();
    // The time scale applies to the frame step, 0.02 * 0.5 = 0.01, but not to the fixed step,
    // which stays at 0.02.
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
    EXPECT_EQ(time.GetUtcTime().Kind(), game::DateTimeKind::Utc);
    EXPECT_EQ(time.GetUtcTime(), game::DateTime::FromParts(1970, 1, 2, 0, 0, 0, game::DateTimeKind::Utc));
}

// --- Remote-config watcher ---

class RemoteConfigControllerTest : public ::testing::Test {
protected:
    // Replaces the global SDK with an offline one that needs initFrames frames to become ready,
    // then starts it. A test calls this before it builds the watcher, which looks at the SDK's
    // state when it is initialized.
    void StartSdk(int initFrames) {
        sdk::OfflineSettings settings;
        settings.initFrames = initFrames;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
    }
    // The SDK advances before the kernel, so readiness reached in this frame is already visible
    // when the kernel's scheduler polls for it.
    void RunFrame() {
        sdk::Vexolt::Offline().OnFrame();
        kernel.RunFrame();
    }
    // The SDK outlives the fixture, so its state is put back to default settings for the next
    // test.
    void TearDown() override { sdk::Vexolt::Reset({}); }

    engine::Kernel kernel = MakeKernel();
};

// An SDK that is ready at start-up raises no event, so a caller has to check IsInitialized as well
// as subscribe. The subscription is made before Initialize, so an event raised inside that call
// would be counted too.
TEST_F(RemoteConfigControllerTest, StaysSilentWhenTheSdkWasReadyBeforeStartUp) {
    StartSdk(0);
    engine::LogCapture capture;
    game::RemoteConfigController watcher(kernel.RootScheduler());
    int raised = 0;
    auto subscription = watcher.OnInitialized().Subscribe([&] { ++raised; });
    watcher.Initialize();
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_TRUE(watcher.IsInitialized());
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(capture.Contains("[RemoteConfigController] Initialize IsInitialized = True"));
    EXPECT_FALSE(capture.Contains("UpdateCheckInit"));
    EXPECT_EQ(kernel.RootScheduler().ActiveCount(), 0u) << "no polling";
}

TEST_F(RemoteConfigControllerTest, RaisesOnceAndStopsWhenTheSdkBecomesReady) {
    StartSdk(4);
    engine::LogCapture capture;
    game::RemoteConfigController watcher(kernel.RootScheduler());
    int raised = 0;
    bool completed = false;
    auto subscription = watcher.OnInitialized().Subscribe([&] { ++raised; }, [&] { completed = true; });
    watcher.Initialize();
    EXPECT_TRUE(capture.Contains("[RemoteConfigController] Initialize IsInitialized = False"));
    EXPECT_FALSE(watcher.IsInitialized());
    // Ten frames go well past the four the SDK needs, leaving room for a second event or a poll
    // that goes on to show up.
    for (int i = 0; i < 10; ++i)
        RunFrame();
    EXPECT_TRUE(watcher.IsInitialized());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(completed);
    const auto lines = capture.Lines();
    // A position of 0 from rfind means the text starts with the prefix. The two lines are the one
    // from Initialize and the one from the poll that saw the SDK ready; a log line for each poll
    // would raise the count.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const engine::LogLine &line) { return line.text.rfind("[RemoteConfigController]", 0) == 0; }),
        2);
    EXPECT_TRUE(capture.Contains("[RemoteConfigController] UpdateCheckInit IsInitialized"));
    EXPECT_EQ(kernel.RootScheduler().ActiveCount(), 0u) << "polling stopped";
}

TEST_F(RemoteConfigControllerTest, DisposeStopsTheWatchWhileWaiting) {
    // 100 frames are far more than the single one run below, so the watcher is still waiting when
    // it is disposed.
    StartSdk(100);
    game::RemoteConfigController watcher(kernel.RootScheduler());
    watcher.Initialize();
    RunFrame();
    // Shows that a poll is really running; otherwise the zero after the dispose would prove
    // nothing.
    EXPECT_EQ(kernel.RootScheduler().ActiveCount(), 1u);
    watcher.Dispose();
    EXPECT_EQ(kernel.RootScheduler().ActiveCount(), 0u);
}

// --- Rotate ---

// A scene whose components update on the kernel's 0.02 s frames.
struct MotionScene {
    // Order matters here: resources keeps to files and types, and scenes to resources, so each is
    // built after what it uses and destroyed before it.
    engine::Kernel kernel = MakeKernel();
    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};

    MotionScene() { scenes.CreateScene("test"); }
    // The kernel runs first, so the delta handed to the components belongs to this frame and
    // already includes the time scale.
    void Frame() {
        kernel.RunFrame();
        scenes.Update(kernel.GetTime().DeltaTime());
    }
};

// At 20 degrees a second a full turn takes 360 / 20 = 18 s, which is 900 frames of 0.02 s: 225 for
// the first quarter and 675 for the rest.
TEST(Rotate, TurnsAFullCircleIn18ScaledSecondsAndStopsAtTimeScaleZero) {
    MotionScene scene;
    engine::Kernel &kernel = scene.kernel;
    engine::SceneObject &object = scene.scenes.CreateObject("spinner");
    auto &rotate = object.AddComponent<game::Rotate>();
    EXPECT_FLOAT_EQ(rotate.speed, 20.0f);
    auto frame = [&] { scene.Frame(); };
    frame(); // the first frame only starts the component's clock
    const glm::quat start = object.GetTransform().LocalRotation();
    for (int i = 0; i < 225; ++i)
        frame(); // 4.5 s
    // A positive quarter turn about Y carries +Z to +X, so the sign of x also fixes the direction
    // of the spin.
    const glm::vec3 forward = object.GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f) << "a quarter turn about the vertical axis";
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    for (int i = 0; i < 675; ++i)
        frame(); // 18 s in all
    // A quaternion and its negation are the same rotation, and a full turn can end on the negated
    // one, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(object.GetTransform().LocalRotation(), start)), 1.0f, 1e-4f);

    kernel.GetTime().SetTimeScale(0.0f);
    const glm::quat held = object.GetTransform().LocalRotation();
    for (int i = 0; i < 50; ++i)
        frame();
    // Compared exactly and not within a tolerance: with a zero step, 50 more frames must not add
    // even a rounding error.
    EXPECT_EQ(object.GetTransform().LocalRotation(), held);
}

// --- Bob ---

TEST(Bob, SwingsAboutItsRestPlaceAndComesBackEachPeriod) {
    MotionScene scene;
    engine::SceneObject &object = scene.scenes.CreateObject("marker");
    // An off-centre rest place with three different coordinates shows that the swing is added to
    // the position and touches y alone.
    object.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto &bob = object.AddComponent<game::Bob>();
    bob.height = 0.5f;
    bob.period = 1.0f;
    auto frame = [&] { scene.Frame(); };
    // Both start far outside the swing, so the first frame replaces them.
    float highest = -1e9f;
    float lowest = 1e9f;
    for (int i = 0; i < 50; ++i) { // one period of 0.02 s frames, the first starting it at its rest place
        frame();
        const glm::vec3 at = object.GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, 1.0f);
        EXPECT_FLOAT_EQ(at.z, 3.0f);
        highest = std::max(highest, at.y);
        lowest = std::min(lowest, at.y);
    }
    // The expected range is the rest height 2.0 plus and minus the height 0.5. A quarter period is
    // 12.5 frames, so the peak falls between two frames; for a sine the nearest sample is 0.5 *
    // cos(3.6 degrees), about 0.499, which just fits the tolerance. A longer frame step would need
    // a wider one.
    EXPECT_NEAR(highest, 2.5f, 1e-3f);
    EXPECT_NEAR(lowest, 1.5f, 1e-3f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, 2.0f, 1e-3f) << "a whole period brings it back";
}

} // namespace
