/*
 * Runs scheduled calls on a clock moved by hand and compares the frame numbers in which they ran
 * with the expected ones. Most tests go through the kernel: a callback is scheduled, the clock is
 * advanced, and the frame then runs the root scheduler's passes. The tests about log names and
 * lifetime build their own scheduler on the kernel's time and run its update pass directly.
 * Expected values therefore depend on whether a call was made before, during or between frames.
 */
#include "engine/kernel/Scheduler.h"

#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The kernel's root scheduler on a manual clock; frames are numbered from 1.
class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() {
        auto source = std::make_unique<ManualTimeSource>();
        // Keeps a plain pointer before ownership moves into the kernel; it is valid for as long as
        // the kernel lives.
        _source = source.get();
        kernel = std::make_unique<Kernel>(std::move(source), std::make_unique<ManualUtcClock>());
    }
    Scheduler &scheduler() { return kernel->RootScheduler(); }
    int64_t Frame() const { return kernel->GetTime().FrameCount(); }
    void RunFrames(int count, double delta = 0.1) {
        for (int i = 0; i < count; ++i) {
            // Time moves before the frame runs, so with the default step the first frame already
            // sees 0.1 seconds.
            _source->Advance(delta);
            kernel->RunFrame();
        }
    }
    // Records the frame of each run.
    std::function<void()> Recorder(std::vector<int64_t> &frames) {
        // Holds the vector by reference, so the vector must outlive every frame in which the call
        // can still run.
        return [this, &frames] { frames.push_back(Frame()); };
    }

    std::unique_ptr<Kernel> kernel;

private:
    ManualTimeSource *_source = nullptr;
};

TEST_F(SchedulerTest, NextFrameCallNeverRunsInTheAskingFrame) {
    std::vector<int64_t> fromUpdate, fromScheduler, fromLate, betweenFrames;
    kernel->AddPhaseCallback(FramePhase::Update, 0, "T", [&] {
        if (Frame() == 1)
            scheduler().NextFrame(Recorder(fromUpdate));
    });
    kernel->AddPhaseCallback(FramePhase::LateUpdate, 0, "T", [&] {
        if (Frame() == 1)
            scheduler().NextFrame(Recorder(fromLate));
    });
    // Scheduled before any frame, the outer call runs in frame 1 and asks for the inner one from
    // within the scheduler's pass; the inner one must wait for frame 2.
    scheduler().NextFrame([&] { scheduler().NextFrame(Recorder(fromScheduler)); });
    RunFrames(1);
    scheduler().NextFrame(Recorder(betweenFrames));
    RunFrames(3);

    EXPECT_EQ(fromUpdate, std::vector<int64_t>{2});
    EXPECT_EQ(fromScheduler, std::vector<int64_t>{2});
    EXPECT_EQ(fromLate, std::vector<int64_t>{2});
    EXPECT_EQ(betweenFrames, std::vector<int64_t>{2});
}

struct ClockCase {
    const char *name;
    TimeKind clock;
    float timeScale;
    // Whether the clock moves at this time scale; if not, neither the delay nor the interval may
    // run.
    bool fires;

    friend void PrintTo(const ClockCase &row, std::ostream *out) { *out << row.name; }
};

class SchedulerClocks : public SchedulerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SchedulerClocks, DelaysAndIntervalsFollowTheirClock) {
    const ClockCase &row = GetParam();
    kernel->GetTime().SetTimeScale(row.timeScale);
    std::vector<int64_t> delayed, repeated;
    scheduler().Delay(0.25, row.clock, Recorder(delayed));
    scheduler().Interval(0.2, row.clock, Recorder(repeated));

    RunFrames(6);

    if (row.fires) {
        // The clock reads 0.1, 0.2 and 0.3 after three frames, so 0.25 is first reached in frame
        // 3, and the 0.2 period is due in every second frame.
        EXPECT_EQ(delayed, std::vector<int64_t>{3});
        EXPECT_EQ(repeated, (std::vector<int64_t>{2, 4, 6})) << "first run one period in, then every period";
    } else {
        EXPECT_TRUE(delayed.empty());
        EXPECT_TRUE(repeated.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SchedulerClocks,
                         ::testing::Values(ClockCase{"Scaled", TimeKind::Scaled, 1.0f, true},
                                           ClockCase{"ScaledAtScaleZeroWaits", TimeKind::Scaled, 0.0f, false},
                                           ClockCase{"UnscaledAtScaleZeroFires", TimeKind::Unscaled, 0.0f, true},
                                           ClockCase{"RealAtScaleZeroFires", TimeKind::Real, 0.0f, true}),
                         [](const ::testing::TestParamInfo<ClockCase> &info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ScaledTimerResumesWhenTheScaleReturns) {
    std::vector<int64_t> delayed;
    kernel->GetTime().SetTimeScale(0.0f);
    scheduler().Delay(0.15, TimeKind::Scaled, Recorder(delayed));
    // Five frames at scale zero add nothing to scaled time. The two that follow bring it to 0.1
    // and 0.2, so the 0.15 delay ends in frame 7.
    RunFrames(5);
    kernel->GetTime().SetTimeScale(1.0f);
    RunFrames(2);
    EXPECT_EQ(delayed, std::vector<int64_t>{7});
}

TEST_F(SchedulerTest, IntervalBehindByAStallCatchesUpWithoutDrift) {
    std::vector<double> times;
    scheduler().Interval(0.1, TimeKind::Real, [&] { times.push_back(kernel->GetTime().RealTimeSinceStartup()); });
    RunFrames(1, 0.35); // runs once for 0.1, still owes 0.2 and 0.3
    RunFrames(3, 0.01); // 0.36 and 0.37 pay them back; at 0.38 the 0.4 run is not due
    ASSERT_EQ(times.size(), 3u);
    RunFrames(1, 0.03); // 0.41: the 0.4 run, keeping the original rhythm
    RunFrames(1, 0.08); // 0.49: the 0.5 run is not due yet
    RunFrames(1, 0.02); // 0.51
    ASSERT_EQ(times.size(), 5u);
    // The due times stay at multiples of 0.1. Had each late run started a new period, the fourth
    // would be due at 0.37 + 0.1 = 0.47 and nothing would run at 0.41.
    EXPECT_NEAR(times[3], 0.41, 1e-9);
    EXPECT_NEAR(times[4], 0.51, 1e-9);
}

TEST_F(SchedulerTest, EveryNFramesCountsFromTheAskingFrame) {
    std::vector<int64_t> third, everyFrame, zero;
    // Puts the asking frame at 1, which tells counting from there (4, 7) apart from counting by
    // absolute frame number (3, 6).
    RunFrames(1);
    scheduler().EveryNFrames(3, Recorder(third));
    scheduler().EveryNFrames(1, Recorder(everyFrame));
    scheduler().EveryNFrames(0, Recorder(zero));
    RunFrames(7);
    EXPECT_EQ(third, (std::vector<int64_t>{4, 7}));
    EXPECT_EQ(everyFrame, (std::vector<int64_t>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(zero, everyFrame) << "n below 1 counts as every frame";
}

TEST_F(SchedulerTest, EveryUpdateAndLateUpdateStartWithTheNextPass) {
    std::vector<int64_t> updates, lates, nested;
    kernel->AddPhaseCallback(FramePhase::Update, 0, "T", [&] {
        if (Frame() == 1) {
            scheduler().EveryUpdate(Recorder(updates));
            scheduler().EveryLateUpdate(Recorder(lates));
        }
    });
    // The outer call runs in frame 1 and adds to the list while that pass is going through it; the
    // new entry must not join the same pass.
    scheduler().NextFrame([&] { scheduler().EveryUpdate(Recorder(nested)); });
    RunFrames(3);
    EXPECT_EQ(updates, (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(nested, (std::vector<int64_t>{2, 3})) << "made during the scheduler's own pass";
    EXPECT_EQ(lates, (std::vector<int64_t>{1, 2, 3}))
        << "asked in update, the same frame's late update is a later pass";
}

TEST_F(SchedulerTest, CancelledCallsNeverRun) {
    int runs = 0;
    // Would be due in frame 1, where the clock reads 0.1, if it were not cancelled first.
    CallHandle cancelledEarly = scheduler().Delay(0.05, TimeKind::Scaled, [&] { ++runs; });
    cancelledEarly.Cancel();
    CallHandle victim;
    // Same pass, earlier in the list: cancels one already found due.
    scheduler().NextFrame([&] { victim.Cancel(); });
    // The callback above refers to the variable, not to a copy, so the handle assigned here is the
    // one it cancels when frame 1 runs.
    victim = scheduler().NextFrame([&] { ++runs; });
    CallHandle self;
    int selfRuns = 0;
    // The same holds here: the handle is still empty when the callback is built and is filled in
    // before the first pass reads it.
    self = scheduler().EveryUpdate([&] {
        ++selfRuns;
        self.Cancel();
    });

    RunFrames(3);

    EXPECT_EQ(runs, 0);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_FALSE(cancelledEarly.IsActive());
    EXPECT_FALSE(victim.IsActive());
    // The call that cancelled the victim has ended too, since it was a one-shot, so nothing stays
    // on the list.
    EXPECT_EQ(scheduler().ActiveCount(), 0u);
}

TEST_F(SchedulerTest, CancelAllFromACallbackStopsTheRestAndSchedulingAfterWorks) {
    int runs = 0;
    std::vector<int64_t> after;
    scheduler().NextFrame([&] {
        scheduler().CancelAll();
        // Asked after the cancellation but within the same callback, so it must survive and run in
        // frame 2, while the two calls scheduled below are dropped in frame 1.
        scheduler().NextFrame(Recorder(after));
    });
    scheduler().NextFrame([&] { ++runs; });
    scheduler().EveryLateUpdate([&] { ++runs; });
    RunFrames(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(after, std::vector<int64_t>{2});
}

TEST_F(SchedulerTest, OneShotHandleEndsAfterItsRun) {
    CallHandle handle = scheduler().NextFrame([] {});
    EXPECT_TRUE(handle.IsActive());
    RunFrames(1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(SchedulerTest, ThrowingCallbackIsLoggedUnderTheSchedulerAndOthersRun) {
    Time &time = kernel->GetTime();
    // Not driven by the kernel, so its passes are run by hand; running a frame only advances the
    // time it reads.
    Scheduler named(time, "LevelScope");
    LogCapture capture;
    int runs = 0;
    named.EveryUpdate([] { throw std::runtime_error("bad call"); });
    named.EveryUpdate([&] { ++runs; });
    RunFrames(1);
    named.RunUpdate();
    named.RunUpdate();
    EXPECT_EQ(runs, 2);
    // One entry for each of the two passes: a callback that throws stays scheduled and is tried
    // again.
    EXPECT_EQ(capture.Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(capture.Contains("[LevelScope]"));
    EXPECT_TRUE(capture.Contains("bad call"));
}

TEST_F(SchedulerTest, HandleOutlivingItsSchedulerIsHarmless) {
    CallHandle handle;
    {
        Scheduler local(kernel->GetTime(), "Local");
        handle = local.EveryUpdate([] {});
        EXPECT_TRUE(handle.IsActive());
    }
    EXPECT_FALSE(handle.IsActive());
    // Has no result to check; the call just has to return although the scheduler is gone.
    handle.Cancel();
}

TEST_F(SchedulerTest, SchedulerDestroyedByItsOwnCallbackStopsThePass) {
    auto local = std::make_unique<Scheduler>(kernel->GetTime(), "Local");
    int after = 0;
    // Destroys the scheduler while its pass is still on the stack, so the pass must notice this
    // before it touches its own state or goes on to the second call.
    local->EveryUpdate([&] { local.reset(); });
    local->EveryUpdate([&] { ++after; });
    RunFrames(1);
    local->RunUpdate();
    EXPECT_EQ(local, nullptr);
    EXPECT_EQ(after, 0);
}

} // namespace
} // namespace engine
