/*
 * Drives a Scheduler by hand and checks the streams built on it: updates, the next frame, timers
 * and intervals on scaled, unscaled or real time. FrameDriver moves the clock and then runs the
 * update and late update passes, so a test decides exactly how many frames go by. ActiveCount
 * shows whether a finished or disposed stream has left a call behind in the scheduler.
 */
#include "engine/reactive/TimeStreams.h"

#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace {

// A clock and a scheduler driven by hand, a frame of 1/8 s at a time.
class FrameDriver {
public:
    // An eighth has an exact binary form, so four frames make exactly 0.5 and due times are met
    // without rounding drift.
    static constexpr double kFrame = 0.125;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _now += kFrame;
            // Takes the absolute time, not the step, and must come before both passes so that
            // callbacks see the new frame's clock.
            time.BeginFrame(_now);
            scheduler.RunUpdate();
            scheduler.RunLateUpdate();
        }
    }

    // Must stay declared before scheduler, whose initializer takes a reference to it.
    Time time;
    Scheduler scheduler{time, "TimeStreamsTest"};

private:
    double _now = 0.0;
};

struct TimeStreamCase {
    std::string name;
    std::function<Observable<Unit>(Scheduler &)> make;
    float timeScale;
    int frames;
    int expectedValues;
    bool completes;
};

std::ostream &operator<<(std::ostream &out, const TimeStreamCase &c) {
    return out << c.name;
}

class TimeStreamTable : public testing::TestWithParam<TimeStreamCase> {};

TEST_P(TimeStreamTable, EmitsOnTheSchedulersClock) {
    const TimeStreamCase &c = GetParam();
    FrameDriver driver;
    driver.time.SetTimeScale(c.timeScale);
    int values = 0;
    bool completed = false;
    Subscription s = c.make(driver.scheduler).Subscribe([&] { ++values; }, [&] { completed = true; });
    driver.Frames(c.frames);
    EXPECT_EQ(values, c.expectedValues);
    EXPECT_EQ(completed, c.completes);
    s.Dispose();
    // Two more frames give a call that survived Dispose the chance to show itself.
    driver.Frames(2);
    EXPECT_EQ(values, c.expectedValues) << "no value after the subscription is disposed";
    EXPECT_EQ(driver.scheduler.ActiveCount(), 0u);
}

// Four frames make 0.5 s, so the timer is still waiting after 3 (0.375 s) and has fired by 6. An
// interval of 0.25 s fires on every second frame, 4 times in 8; at half speed those 8 frames are
// only 0.5 s of scaled time and give 2. At scale zero the scaled timer never comes due, but the
// unscaled one does.
INSTANTIATE_TEST_SUITE_P(
    TimeStreams, TimeStreamTable,
    testing::Values(
        TimeStreamCase{"EveryUpdate", [](Scheduler &s) { return TimeStreams::EveryUpdate(s); }, 1.0f, 4, 4, false},
        TimeStreamCase{"EveryLateUpdate", [](Scheduler &s) { return TimeStreams::EveryLateUpdate(s); }, 1.0f, 3, 3,
                       false},
        TimeStreamCase{"NextFrame", [](Scheduler &s) { return TimeStreams::NextFrame(s); }, 1.0f, 3, 1, true},
        TimeStreamCase{"TimerBeforeDue", [](Scheduler &s) { return TimeStreams::Timer(s, 0.5, TimeKind::Scaled); },
                       1.0f, 3, 0, false},
        TimeStreamCase{"TimerDue", [](Scheduler &s) { return TimeStreams::Timer(s, 0.5, TimeKind::Scaled); }, 1.0f, 6,
                       1, true},
        TimeStreamCase{"ScaledTimerWaitsAtScaleZero",
                       [](Scheduler &s) { return TimeStreams::Timer(s, 0.5, TimeKind::Scaled); }, 0.0f, 8, 0, false},
        TimeStreamCase{"UnscaledTimerFiresAtScaleZero",
                       [](Scheduler &s) { return TimeStreams::Timer(s, 0.5, TimeKind::Unscaled); }, 0.0f, 8, 1, true},
        TimeStreamCase{"Interval", [](Scheduler &s) { return TimeStreams::Interval(s, 0.25, TimeKind::Unscaled); },
                       1.0f, 8, 4, false},
        TimeStreamCase{"ScaledIntervalAtHalfSpeed",
                       [](Scheduler &s) { return TimeStreams::Interval(s, 0.25, TimeKind::Scaled); }, 0.5f, 8, 2,
                       false},
        TimeStreamCase{"EveryThirdFrame", [](Scheduler &s) { return TimeStreams::EveryNFrames(s, 3); }, 1.0f, 9, 3,
                       false}),
    [](const auto &info) { return info.param.name; });

TEST(TimeStreams, NextFrameAskedDuringUpdateWaitsForTheNextFrame) {
    FrameDriver driver;
    int updates = 0;
    int nextFrameAt = -1;
    // Take(1) makes the request once, during the update pass of frame 1. The inner call must not
    // run in that same pass, so nextFrameAt stays -1 until frame 2.
    Subscription outer = TimeStreams::EveryUpdate(driver.scheduler).Take(1).Subscribe([&] {
        ++updates;
        TimeStreams::NextFrame(driver.scheduler).Subscribe([&] {
            nextFrameAt = static_cast<int>(driver.time.FrameCount());
        });
    });
    driver.Frames(1);
    EXPECT_EQ(nextFrameAt, -1);
    driver.Frames(1);
    EXPECT_EQ(nextFrameAt, 2);
    EXPECT_EQ(updates, 1);
}

TEST(TimeStreams, TakeReleasesTheScheduledCall) {
    FrameDriver driver;
    int values = 0;
    // The returned handle is dropped, which does not end the subscription; Take does so at the
    // second value.
    TimeStreams::EveryUpdate(driver.scheduler).Take(2).Subscribe([&] { ++values; });
    driver.Frames(5);
    EXPECT_EQ(values, 2);
    EXPECT_EQ(driver.scheduler.ActiveCount(), 0u);
}

TEST(TimeStreams, CancelledSchedulerEndsSubscriptionsAndHandlesStayHarmless) {
    Subscription handle;
    int values = 0;
    {
        FrameDriver driver;
        // The interval equals one frame, so two frames give two values, and the two after
        // CancelAll add none.
        handle = TimeStreams::Interval(driver.scheduler, 0.125, TimeKind::Real).Subscribe([&] { ++values; });
        driver.Frames(2);
        driver.scheduler.CancelAll();
        driver.Frames(2);
    }
    // The scheduler has been destroyed by now, so the handle must not reach for it.
    handle.Dispose();
    EXPECT_EQ(values, 2);
}

} // namespace
} // namespace engine
