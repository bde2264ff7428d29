/*
 * Runs the frame loop on clocks the tests control and checks what each frame does: how time is
 * clamped, scaled and cut into fixed steps, in which order phases and scheduled calls run, and
 * what happens when a callback throws or is removed. The fixture advances a manual time source and
 * then runs one frame, so results do not depend on real time. Further tests cover the pause, focus
 * and quit events, the injected clocks, and a child scope whose scheduled calls must vanish with
 * it.
 */
#include "engine/kernel/Kernel.h"

#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// A kernel on a manual clock: each Frame(dt) advances the source, then runs a frame.
class KernelTest : public ::testing::Test {
protected:
    KernelTest() {
        auto source = std::make_unique<ManualTimeSource>();
        // The kernel takes ownership of the source; this raw pointer is kept to advance it and is
        // valid only as long as the kernel lives.
        _source = source.get();
        kernel = std::make_unique<Kernel>(std::move(source), std::make_unique<ManualUtcClock>());
    }
    void Frame(double delta) {
        _source->Advance(delta);
        kernel->RunFrame();
    }

    std::unique_ptr<Kernel> kernel;

private:
    ManualTimeSource *_source = nullptr;
};

// One row is a run of frame lengths in seconds with the settings they run under, followed by the
// step count and the three clock readings expected at the end.
struct ClockRow {
    const char *name;
    std::vector<double> deltas;
    float timeScale;
    float fixedDelta;
    int fixedSteps;
    double scaledTime;
    double unscaledTime;
    double realTime;

    friend void PrintTo(const ClockRow &row, std::ostream *out) { *out << row.name; }
};

class KernelClocks : public KernelTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(KernelClocks, GiveStepCountsAndClocks) {
    const ClockRow &row = GetParam();
    // Scale and step length are set before the first frame, so they hold for the whole row.
    kernel->GetTime().SetTimeScale(row.timeScale);
    kernel->GetTime().SetFixedDeltaTime(row.fixedDelta);
    int steps = 0;
    // The returned handle is dropped and the callback still runs, so a callback stays until it is
    // removed explicitly.
    kernel->AddPhaseCallback(FramePhase::FixedUpdate, 0, "Counter", [&] { ++steps; });

    for (double delta : row.deltas)
        Frame(delta);

    const Time &time = kernel->GetTime();
    EXPECT_EQ(steps, row.fixedSteps);
    EXPECT_NEAR(time.TimeSinceStart(), row.scaledTime, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), row.unscaledTime, 1e-6);
    EXPECT_NEAR(time.RealTimeSinceStartup(), row.realTime, 1e-6);
    // Frames are counted at scale 0 too, where no fixed step runs.
    EXPECT_EQ(time.FrameCount(), static_cast<int64_t>(row.deltas.size()));
}

const double kSixtieth = 1.0 / 60.0;

// Steps are the whole fixed deltas that fit into scaled time, with the rest carried over: four
// frames of 0.015 make 0.06, or 3 steps of 0.02. A frame is cut to 1/3 second before scaling, and
// real time is not cut. A stall of 2.0 thus gives 16 steps, as 0.333 / 0.02 is 16.7. A stall of
// 1.0 at scale 3 gives 1/3 * 3 = 1.0, or 50 steps; cutting after scaling would give 16.
INSTANTIATE_TEST_SUITE_P(
    Table, KernelClocks,
    ::testing::Values(ClockRow{"OneStepPerFiftieth", {0.02, 0.02, 0.02, 0.02, 0.02}, 1.0f, 0.02f, 5, 0.1, 0.1, 0.1},
                      ClockRow{"SixtiethsAccumulate", std::vector<double>(6, kSixtieth), 1.0f, 0.02f, 5, 0.1, 0.1, 0.1},
                      ClockRow{"ShortFramesCarryOver", {0.015, 0.015, 0.015, 0.015}, 1.0f, 0.02f, 3, 0.06, 0.06, 0.06},
                      ClockRow{"ScaleZeroStopsScaledTimeAndSteps", {0.1, 0.1, 0.1}, 0.0f, 0.02f, 0, 0.0, 0.3, 0.3},
                      ClockRow{"HalfScaleHalvesSteps", {0.04, 0.04, 0.04, 0.04}, 0.5f, 0.02f, 4, 0.08, 0.16, 0.16},
                      ClockRow{"DoubleScaleDoublesSteps", {0.05}, 2.0f, 0.02f, 5, 0.1, 0.05, 0.05},
                      ClockRow{"StallIsClampedButRealTimeIsNot", {2.0}, 1.0f, 0.02f, 16, 1.0 / 3.0, 1.0 / 3.0, 2.0},
                      ClockRow{"StallClampedBeforeScaling", {1.0}, 3.0f, 0.02f, 50, 1.0, 1.0 / 3.0, 1.0},
                      ClockRow{"LongerFixedStep", {0.25, 0.25}, 1.0f, 0.1f, 5, 0.5, 0.5, 0.5}),
    [](const ::testing::TestParamInfo<ClockRow> &info) { return std::string(info.param.name); });

TEST_F(KernelTest, ScaledDeltaFollowsTheTimeScaleFrameByFrame) {
    Frame(0.1);
    EXPECT_NEAR(kernel->GetTime().DeltaTime(), 0.1f, 1e-6f);
    // A new scale shows in the next frame's delta, while the unscaled delta keeps the full 0.1.
    kernel->GetTime().SetTimeScale(0.0f);
    Frame(0.1);
    EXPECT_EQ(kernel->GetTime().DeltaTime(), 0.0f);
    EXPECT_NEAR(kernel->GetTime().UnscaledDeltaTime(), 0.1f, 1e-6f);
}

TEST_F(KernelTest, NegativeTimeScaleIsRefusedAndLogged) {
    LogCapture capture;
    // Setting 0.5 first shows that a refused value leaves the previous scale in place and does not
    // reset it to 1.
    kernel->GetTime().SetTimeScale(0.5f);
    kernel->GetTime().SetTimeScale(-1.0f);
    EXPECT_EQ(kernel->GetTime().TimeScale(), 0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Assert), 1u);
}

TEST_F(KernelTest, PhasesRunInFrameOrder) {
    std::vector<std::string> order;
    // The text is captured by value because the callback runs long after this call has returned;
    // only the list is shared.
    auto note = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    // Callbacks are added out of order on purpose, so the result must come from phase and order
    // number. Where both are equal, as for the two hooks, the order of adding decides.
    kernel->AddPhaseCallback(FramePhase::EndOfFrame, 0, "T", note("end"));
    kernel->AddPhaseCallback(FramePhase::LateUpdate, 0, "T", note("late"));
    kernel->AddPhaseCallback(FramePhase::Update, PhaseOrder::kTweens, "T", note("tweens"));
    kernel->AddPhaseCallback(FramePhase::Update, PhaseOrder::kHooks, "T", note("hooks A"));
    kernel->AddPhaseCallback(FramePhase::Update, PhaseOrder::kScene, "T", note("scene"));
    kernel->AddPhaseCallback(FramePhase::Update, PhaseOrder::kHooks, "T", note("hooks B"));
    kernel->AddPhaseCallback(FramePhase::FixedUpdate, 0, "T", note("fixed"));
    kernel->AddPhaseCallback(FramePhase::BeginFrame, 0, "T", [&] {
        order.push_back("begin at frame " + std::to_string(kernel->GetTime().FrameCount()));
    });
    // Added last, yet the scheduler's calls run ahead of the callbacks in both Update and
    // LateUpdate.
    kernel->RootScheduler().EveryUpdate(note("scheduler"));
    kernel->RootScheduler().EveryLateUpdate(note("scheduler late"));

    Frame(0.02);

    EXPECT_EQ(order, (std::vector<std::string>{"begin at frame 1", "fixed", "scheduler", "hooks A", "hooks B", "scene",
                                               "tweens", "scheduler late", "late", "end"}));
}

TEST_F(KernelTest, ThrowingCallbackIsLoggedWithItsOwnerAndTheFrameGoesOn) {
    LogCapture capture;
    bool ranAfter = false;
    kernel->AddPhaseCallback(FramePhase::Update, 0, "CurrencyController", [] { throw std::runtime_error("boom"); });
    // It has the same phase and order as the throwing callback and was added after it, so it runs
    // only if the exception is caught for each callback separately.
    kernel->AddPhaseCallback(FramePhase::Update, 0, "Next", [&] { ranAfter = true; });

    Frame(0.02);

    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(capture.Contains("[CurrencyController]")) << "owner missing from the exception line";
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1u);
}

TEST_F(KernelTest, CallbackRemovedDuringAPhaseDoesNotRunAndHandleOutlivesKernel) {
    int laterRuns = 0;
    PhaseHandle later;
    // The handle is captured by reference, as it is filled only by the next statement. Order 0
    // runs before order 1, so the removal comes just before the other callback's turn.
    kernel->AddPhaseCallback(FramePhase::Update, 0, "T", [&] { later.Remove(); });
    later = kernel->AddPhaseCallback(FramePhase::Update, 1, "T", [&] { ++laterRuns; });

    Frame(0.02);
    EXPECT_EQ(laterRuns, 0);

    PhaseHandle survivor = kernel->AddPhaseCallback(FramePhase::Update, 0, "T", [] {});
    // Frame must not be called after this, since the time source went with the kernel.
    kernel.reset();
    EXPECT_FALSE(survivor.IsActive());
    survivor.Remove();
}

TEST_F(KernelTest, PauseAndFocusRaiseOnChangeAndQuitOnce) {
    std::vector<std::string> events;
    kernel->OnPause().Subscribe([&](bool paused) { events.push_back(paused ? "pause" : "resume"); });
    kernel->OnFocus().Subscribe([&](bool focus) { events.push_back(focus ? "focus" : "blur"); });
    kernel->OnQuit().Subscribe([&] { events.push_back("quit"); });

    kernel->SetPaused(true);
    // Repeating the current state raises nothing, so the list holds a single pause.
    kernel->SetPaused(true);
    kernel->SetFocused(false);
    kernel->SetPaused(false);
    kernel->SetFocused(true);
    kernel->RequestQuit();
    EXPECT_TRUE(kernel->IsQuitRequested());
    kernel->RaiseQuit();
    // RequestQuit and two RaiseQuit calls leave one quit entry in all.
    kernel->RaiseQuit();

    EXPECT_EQ(events, (std::vector<std::string>{"pause", "blur", "resume", "focus", "quit"}));
}

TEST_F(KernelTest, UtcClockIsTheInjectedOne) {
    auto source = std::make_unique<ManualTimeSource>();
    auto utc = std::make_unique<ManualUtcClock>(std::chrono::system_clock::time_point(std::chrono::seconds(1000)));
    // The kernel will own the clock, so a plain pointer is kept to move it from 1000 to 1005
    // seconds.
    ManualUtcClock *clock = utc.get();
    Kernel other(std::move(source), std::move(utc));
    clock->Advance(std::chrono::seconds(5));
    EXPECT_EQ(other.UtcNow(), std::chrono::system_clock::time_point(std::chrono::seconds(1005)));
}

// Nothing advances this source by hand; each RunFrame moves time on by the step given to it.
TEST(FixedStepTimeSource, EveryFrameLastsOneStep) {
    Kernel kernel(std::make_unique<FixedStepTimeSource>(1.0 / 60.0), std::make_unique<ManualUtcClock>());
    for (int i = 0; i < 3; ++i)
        kernel.RunFrame();
    EXPECT_NEAR(kernel.GetTime().UnscaledTime(), 3.0 / 60.0, 1e-9);
    EXPECT_NEAR(kernel.GetTime().UnscaledDeltaTime(), 1.0f / 60.0f, 1e-7f);
}

// A level scope's calls, tied to the kernel through the application scope.
TEST_F(KernelTest, ScopeDisposedBetweenFramesRunsNoneOfItsCalls) {
    Scope app("ProjectContext", kernel->RootScheduler());
    ASSERT_TRUE(app.Build());
    ScopeTicker ticker(*kernel, app);
    auto level = app.CreateChild("Level");
    ASSERT_TRUE(level->Build());

    int runs = 0;
    auto captured = std::make_shared<int>(0); // freed with the calls; ASan reports any use after
    // One call of each kind is scheduled, over scaled, unscaled and real time, so that disposal
    // has to clear them all.
    Scheduler &scheduler = level->GetScheduler();
    scheduler.NextFrame([&, captured] { ++runs; });
    scheduler.Delay(0.01, TimeKind::Scaled, [&, captured] { ++runs; });
    scheduler.Interval(0.01, TimeKind::Unscaled, [&, captured] { ++runs; });
    scheduler.EveryNFrames(1, [&, captured] { ++runs; });
    scheduler.EveryUpdate([&, captured] { ++runs; });
    scheduler.EveryLateUpdate([&, captured] { ++runs; });
    CallHandle handle = scheduler.Delay(0.5, TimeKind::Real, [&] { ++runs; });

    level->Dispose();
    EXPECT_FALSE(handle.IsActive());
    // Six callbacks held a copy of the pointer; a count of 1 means that only the test's own is
    // left.
    EXPECT_EQ(captured.use_count(), 1) << "disposal should drop the scheduled callbacks";
    level.reset();
    // Three frames of 0.5 seconds go well past every delay above, so a call that survived would
    // have run.
    for (int i = 0; i < 3; ++i)
        Frame(0.5);

    EXPECT_EQ(runs, 0);
    // The handle outlives its scope, and cancelling it then must do no harm.
    handle.Cancel();
}

} // namespace
} // namespace engine
