// The SDK's frame against the kernel's: an ad the game shows in any phase of
// a frame closes on a later frame, never in the frame that showed it.

#include "app/GameApp.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct PhaseRow {
    const char *name;
    // Arranges for `show` to run once during the kernel's next frame.
    std::function<void(engine::Kernel &, std::function<void()>)> arrange;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const PhaseRow &row, std::ostream *out) { *out << row.name; }
};

class GameFrameAds : public ::testing::TestWithParam<PhaseRow> {
protected:
    void SetUp() override {
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
    }
    // The SDK is reached through static functions, so these settings would otherwise carry over
    // into the next test.
    void TearDown() override { sdk::Vexolt::Reset({}); }
};

void OnceInPhase(engine::Kernel &kernel, engine::FramePhase phase, std::function<void()> show) {
    // std::function copies its captures when it is copied, and a lambda's captures are const by
    // default. The shared pointer gives all copies one flag that the body may change.
    auto hasRun = std::make_shared<bool>(false);
    kernel.AddPhaseCallback(phase, 0, "Test", [hasRun, show] {
        if (*hasRun)
            return;
        *hasRun = true;
        // The flag is already set at this point, so the callback does nothing in later frames and
        // `show` cannot run twice.
        show();
    });
}

TEST_P(GameFrameAds, CloseOnALaterFrameThanTheyWereShown) {
    // One fixed step per frame, so the fixed phase runs in the first frame too.
    engine::Kernel kernel(std::make_unique<engine::FixedStepTimeSource>(0.02),
                          std::make_unique<engine::ManualUtcClock>());
    std::optional<int64_t> shownIn;
    std::optional<int64_t> closedIn;
    app::DriveSdk(kernel);
    GetParam().arrange(kernel, [&] {
        shownIn = kernel.GetTime().FrameCount();
        EXPECT_TRUE(sdk::Vexolt::showInterstitial(
            "ad_test", [&] { closedIn = kernel.GetTime().FrameCount(); }, 0));
    });
    // One frame shows the ad and the others leave room for it to close. Shown in frame 1 and
    // closed in frame 2 passes; closed in frame 1 fails, since 1 is not greater than 1.
    for (int i = 0; i < 3; ++i)
        kernel.RunFrame();
    // Both must hold a value before the comparison dereferences them; an ad that never closed
    // stops the test here.
    ASSERT_TRUE(shownIn.has_value());
    ASSERT_TRUE(closedIn.has_value());
    EXPECT_GT(*closedIn, *shownIn) << "closed in frame " << *closedIn << ", shown in " << *shownIn;
}

// The last lambda turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Phases, GameFrameAds,
    ::testing::Values(PhaseRow{"RootScheduler",
                               [](engine::Kernel &kernel, std::function<void()> show) {
                                   kernel.RootScheduler().NextFrame(std::move(show));
                               }},
                      PhaseRow{"FixedUpdate",
                               [](engine::Kernel &kernel, std::function<void()> show) {
                                   OnceInPhase(kernel, engine::FramePhase::FixedUpdate, std::move(show));
                               }},
                      PhaseRow{"Update",
                               [](engine::Kernel &kernel, std::function<void()> show) {
                                   OnceInPhase(kernel, engine::FramePhase::Update, std::move(show));
                               }},
                      PhaseRow{"EndOfFrame",
                               [](engine::Kernel &kernel, std::function<void()> show) {
                                   OnceInPhase(kernel, engine::FramePhase::EndOfFrame, std::move(show));
                               }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
