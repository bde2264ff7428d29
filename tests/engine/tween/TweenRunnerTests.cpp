/*
 * Checks the runner that owns single tweens: how they read their start, advance, loop, end and
 * give their records back. Tests create a tween through the runner, step Update with a scaled and
 * an unscaled time step, and look at the value the setter wrote and at callback counts. Tween
 * objects are only handles, so they may be dropped, or outlive the tween they refer to. Most steps
 * are exact binary fractions such as 0.25, which keeps the expected values free of rounding.
 * Tables cover the ways of ending and the loop types.
 */
#include "engine/tween/TweenRunner.h"

#include "TweenTestSupport.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::Advance;

class TweenRunnerTest : public testing::Test {
protected:
    TweenRunner runner;
    // No tween made here runs through -1, so it also tells whether the setter was called at all.
    float value = -1.0f;
    int completes = 0;
    int updates = 0;

    // Linear, so the value shows the elapsed share of the duration. The callbacks count in the
    // fixture, which lets derived suites check that they ran the right number of times.
    Tween LinearFloat(float from, float to, float duration) {
        return runner.Float(from, to, duration, [this](float v) { value = v; })
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completes; })
            .OnUpdate([this] { ++updates; });
    }
};

TEST_F(TweenRunnerTest, FloatRunsFromToAndEndsExactlyOnce) {
    Tween tween = LinearFloat(0.1f, 0.7f, 1.0f);
    runner.Update(0.25f, 0.25f);
    // 0.1 + 0.6 * 0.25 = 0.25; at 0.75 s the same sum gives 0.55.
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    runner.Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.55f, 1e-6f);
    runner.Update(0.5f, 0.5f); // overshoots the end
    EXPECT_EQ(value, 0.7f) << "the end value is written exactly";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
    runner.Update(1.0f, 1.0f);
    EXPECT_EQ(completes, 1);
    // The step that ends the tween counts as an update; the one after it finds nothing to run.
    EXPECT_EQ(updates, 3);
}

TEST_F(TweenRunnerTest, DefaultEaseIsOutQuad) {
    runner.Float(0.0f, 1.0f, 1.0f, [this](float v) { value = v; });
    runner.Update(0.5f, 0.5f);
    // 1 - (1 - 0.5)² = 0.75, where a linear default would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenRunnerTest, GetterIsReadWhenTheDelayEnds) {
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    runner
        .To<glm::vec3>([&] { return position; }, [&](glm::vec3 p) { position = p; }, glm::vec3(5.0f, 2.0f, 3.0f), 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    runner.Update(0.25f, 0.25f);
    position.x = 3.0f; // moved by someone else while the tween waits
    runner.Update(0.25f, 0.25f);
    runner.Update(0.5f, 0.5f);
    // The start is read as 3 when the delay ends at 0.5 s, and half of the way to 5 is 4. A start
    // read at creation would be 1 and give 3.
    EXPECT_FLOAT_EQ(position.x, 4.0f) << "start must be read after the delay, not at creation";
}

TEST_F(TweenRunnerTest, ColoursTweenEveryChannel) {
    glm::vec4 colour(0.0f, 1.0f, 0.0f, 1.0f);
    runner
        .To<glm::vec4>([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1.0f, 0.0f, 0.5f, 0.0f),
                       1.0f)
        .SetEase(Ease::Linear);
    runner.Update(0.5f, 0.5f);
    EXPECT_EQ(colour, glm::vec4(0.5f, 0.5f, 0.25f, 0.5f));
}

TEST_F(TweenRunnerTest, IntCountsRoundHalfToEven) {
    std::vector<int> seen;
    // The setter runs on every step, even when the rounded value repeats. Rounding halves up
    // instead would give 1, 1, 2, 2, 3, 3, 4, 4.
    runner.Int(0, 4, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    for (int i = 0; i < 8; ++i) {
        runner.Update(0.125f, 0.125f);
    }
    // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4}));
}

struct EndingRow {
    const char *name;
    void (*end)(Tween &);
    int expectedCompletes;
    // Whether the setter receives the end value, 10 in this test, or the value stays where the
    // ending caught it, at 5.
    bool writesEnd;

    friend void PrintTo(const EndingRow &row, std::ostream *out) { *out << row.name; }
};

// The rows with two calls show that the first ending decides: whatever follows on the same handle
// has no effect.
const EndingRow kEndingRows[] = {
    {"Kill", [](Tween &t) { t.Kill(); }, 0, false},
    {"KillCompleting", [](Tween &t) { t.Kill(true); }, 1, true},
    {"Complete", [](Tween &t) { t.Complete(); }, 1, true},
    {"CompleteTwice",
     [](Tween &t) {
         t.Complete();
         t.Complete();
     },
     1, true},
    {"CompleteThenKill",
     [](Tween &t) {
         t.Complete();
         t.Kill(true);
     },
     1, true},
    {"KillThenComplete",
     [](Tween &t) {
         t.Kill();
         t.Complete();
     },
     0, false},
};

class TweenEnding : public TweenRunnerTest, public testing::WithParamInterface<EndingRow> {};

TEST_P(TweenEnding, RunsOnCompleteOnlyWhenCompleting) {
    const EndingRow &row = GetParam();
    Tween tween = LinearFloat(0.0f, 10.0f, 1.0f);
    runner.Update(0.5f, 0.5f);
    ASSERT_FLOAT_EQ(value, 5.0f);
    // Compared only in the rows that do not complete, where on-update must stay silent as well.
    const int updatesBefore = updates;
    row.end(tween);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, row.expectedCompletes);
    EXPECT_FLOAT_EQ(value, row.writesEnd ? 10.0f : 5.0f);
    if (!row.writesEnd) {
        EXPECT_EQ(updates, updatesBefore) << "a kill runs no callback";
    }
    // Steps well past the original end, so an ended tween that was still being advanced would show
    // up in the count or the value.
    Advance(runner, 2.0f);
    EXPECT_EQ(completes, row.expectedCompletes) << "nothing runs after the end";
    EXPECT_FLOAT_EQ(value, row.writesEnd ? 10.0f : 5.0f);
}

INSTANTIATE_TEST_SUITE_P(TweenRunner, TweenEnding, testing::ValuesIn(kEndingRows),
                         [](const testing::TestParamInfo<EndingRow> &info) { return std::string(info.param.name); });

TEST_F(TweenRunnerTest, CompleteBeforeStartReadsStartAndWritesEnd) {
    float x = 2.0f;
    int done = 0;
    Tween tween =
        runner.To<float>([&] { return x; }, [&](float v) { x = v; }, 8.0f, 1.0f).SetDelay(3.0f).OnComplete([&] {
            ++done;
        });
    // No update has run and the 3 s delay is still pending, yet the end value and the callback
    // must both arrive inside this call.
    tween.Complete();
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenRunnerTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    int scaledDone = 0;
    int unscaledDone = 0;
    runner.Float(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).OnComplete([&] { ++scaledDone; });
    runner.Float(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale().OnComplete([&] {
        ++unscaledDone;
    });
    // Half a second passes on the unscaled clock while the scaled step stays 0.
    Advance(runner, 0.5f, testing_support::kFrame, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(scaledDone, 0);
    // Now the scaled tween gets its own 0.5 s; the time spent at scale 0 was not saved up for it.
    Advance(runner, 0.5f, testing_support::kFrame, 1.0f);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenRunnerTest, LinkedTweenDiesSilentlyWithItsObject) {
    bool objectAlive = true;
    Tween tween = LinearFloat(0.0f, 1.0f, 1.0f).SetLink([&] { return objectAlive; });
    runner.Update(0.25f, 0.25f);
    const float before = value;
    const int updatesBefore = updates;
    // Nothing tells the runner about this. It has to ask the link before it writes, or the next
    // step would touch the dead object.
    objectAlive = false;
    Advance(runner, 2.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, before) << "nothing is written to a destroyed object";
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenRunnerTest, KillAllEndsOnlyTheTargetsTweens) {
    int target = 0;
    int other = 0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Tween first = runner.Float(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetTarget(&target);
    Tween nested = runner.Float(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).SetTarget(&target);
    Sequence sequence = runner.NewSequence();
    // Being owned by a sequence does not hide a tween from KillAll, hence the count of 2.
    sequence.Append(nested);
    Tween untouched = runner.Float(0.0f, 1.0f, 1.0f, [&](float v) { c = v; }).SetTarget(&other);
    EXPECT_EQ(runner.KillAll(&target), 2);
    // Null matches nothing, although the sequence was never given a target.
    EXPECT_EQ(runner.KillAll(nullptr), 0);
    Advance(runner, 1.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(nested.IsActive());
    // Still the initial value: both tweens were killed before their first update.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(untouched.IsActive()) << "ran to its end";
}

struct LoopRow {
    const char *name;
    // Total number of passes, with -1 for no end.
    int loops;
    LoopType type;
    float at;       // time to read
    float expected; // linear 0 -> 1 over 1 s
    bool active;

    friend void PrintTo(const LoopRow &row, std::ostream *out) { *out << row.name; }
};

// Even yoyo passes run backwards, so two loops end on 0 and three on 1. At 1001.25 s, 1001 passes
// are over and the next is a backward one: 1 - 0.25 = 0.75. A finished restart loop rests on 1 and
// does not wrap to 0.
const LoopRow kLoopRows[] = {
    {"RestartSecondPass", 3, LoopType::Restart, 1.25f, 0.25f, true},
    {"RestartEndsOnEnd", 3, LoopType::Restart, 3.5f, 1.0f, false},
    {"YoyoComesBack", 2, LoopType::Yoyo, 1.25f, 0.75f, true},
    {"YoyoEvenEndsOnStart", 2, LoopType::Yoyo, 2.5f, 0.0f, false},
    {"YoyoOddEndsOnEnd", 3, LoopType::Yoyo, 3.5f, 1.0f, false},
    {"ForeverKeepsGoing", -1, LoopType::Restart, 100.5f, 0.5f, true},
    {"ForeverYoyoKeepsItsDirection", -1, LoopType::Yoyo, 1001.25f, 0.75f, true},
};

class TweenLoops : public TweenRunnerTest, public testing::WithParamInterface<LoopRow> {};

TEST_P(TweenLoops, FollowLoopCountAndType) {
    const LoopRow &row = GetParam();
    Tween tween = LinearFloat(0.0f, 1.0f, 1.0f).SetLoops(row.loops, row.type);
    // Every time in the table is a multiple of 0.25, so the steps land on it exactly, even after a
    // thousand seconds.
    Advance(runner, row.at, 0.25f);
    EXPECT_NEAR(value, row.expected, 1e-5f);
    EXPECT_EQ(tween.IsActive(), row.active);
    // On-complete belongs to the whole tween and not to each pass, so it runs once, and not at all
    // while passes remain.
    EXPECT_EQ(completes, row.active ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(TweenRunner, TweenLoops, testing::ValuesIn(kLoopRows),
                         [](const testing::TestParamInfo<LoopRow> &info) { return std::string(info.param.name); });

TEST_F(TweenRunnerTest, PausedTweenHoldsUntilPlayed) {
    Tween tween = LinearFloat(0.0f, 1.0f, 1.0f);
    runner.Update(0.25f, 0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsPaused());
    Advance(runner, 5.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    runner.Update(0.25f, 0.25f);
    // Only the 0.25 s before the pause and the 0.25 s after it count; the 5 s in between are lost.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenRunnerTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    runner.DelayedCall(0.5f, [&] { ++calls; });
    // Adds 100 so that a killed call that still fired could not be mistaken for the other one.
    Tween killed = runner.DelayedCall(0.5f, [&] { calls += 100; });
    runner.Update(0.25f, 0.25f);
    killed.Kill();
    runner.Update(0.125f, 0.125f);
    // 0.375 s have passed; the next step reaches 0.5 exactly, and reaching the delay is enough to
    // fire.
    EXPECT_EQ(calls, 0);
    runner.Update(0.125f, 0.125f);
    EXPECT_EQ(calls, 1);
    Advance(runner, 2.0f);
    EXPECT_EQ(calls, 1);
}

// Frames rarely land on a pass's end: a looped call still fires once per pass it steps over.
TEST_F(TweenRunnerTest, LoopedDelayedCallFiresOncePerPass) {
    int twice = 0;
    int endless = 0;
    runner.DelayedCall(0.3f, [&] { ++twice; }).SetLoops(2);
    Tween forever = runner.DelayedCall(0.3f, [&] { ++endless; });
    forever.SetLoops(-1);
    for (int frame = 0; frame < 10; ++frame) {
        runner.Update(0.25f, 0.25f); // 2.5 s: eight passes of 0.3 s ended
    }
    EXPECT_EQ(twice, 2);
    // Eight passes end at 2.4 s and the ninth would end at 2.7 s, after the 2.5 s played.
    EXPECT_EQ(endless, 8);
    // One long stall replays a few passes, not every one it spans.
    runner.Update(30.0f, 30.0f);
    EXPECT_GT(endless, 8);
    // The 30 s stall spans 100 passes, but at most four more calls may come out of it.
    EXPECT_LE(endless, 12);
}

TEST_F(TweenRunnerTest, PunchShakesAndEndsExactlyOnTheStart) {
    const glm::vec3 start(1.0f, 1.0f, 1.0f);
    glm::vec3 scale = start;
    // Start values that the first write replaces, whichever way the scale goes.
    float largest = 0.0f;
    float lowest = 10.0f;
    runner.Punch([&] { return scale; },
                 [&](glm::vec3 s) {
                     scale = s;
                     largest = std::max(largest, s.x);
                     lowest = std::min(lowest, s.x);
                 },
                 glm::vec3(0.05f), 0.5f, 10, 1.0f);
    // Runs beyond the 0.5 s duration, so the final write has certainly happened.
    Advance(runner, 0.75f, 1.0f / 60.0f);
    EXPECT_EQ(scale, start) << "a punch must land exactly on its start";
    EXPECT_GT(largest, 1.01f);
    // With a punch of 0.05 the swing below 1 must be more than a fifth of its strength, not just
    // rounding.
    EXPECT_LT(lowest, 0.99f) << "elasticity 1 swings past the start";
}

TEST_F(TweenRunnerTest, PunchWithoutElasticityNeverCrossesTheStart) {
    glm::vec3 scale(1.0f);
    float lowest = 10.0f;
    runner.Punch([&] { return scale; },
                 [&](glm::vec3 s) {
                     scale = s;
                     lowest = std::min(lowest, s.y);
                 },
                 glm::vec3(0.1f), 0.5f, 10, 0.0f);
    // The last argument of the punch, its elasticity, is 0 here: the scale may come back to 1 but
    // not pass below it.
    Advance(runner, 0.5f, 1.0f / 60.0f);
    EXPECT_GE(lowest, 1.0f);
}

TEST_F(TweenRunnerTest, EndlessPunchCompletesOnTheStart) {
    glm::vec3 scale(2.0f);
    int done = 0;
    Tween punch = runner.Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(0.5f), 0.3f, 5, 1.0f)
                      .SetLoops(-1)
                      .OnComplete([&] { ++done; });
    // 10.1 s is 33 passes of 0.3 s plus about 0.2 s, so Complete arrives in mid-pass. The exact 2
    // afterwards also shows that the passes left no drift.
    Advance(runner, 10.1f, 1.0f / 60.0f);
    EXPECT_TRUE(punch.IsActive());
    punch.Complete();
    EXPECT_EQ(scale, glm::vec3(2.0f));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenRunnerTest, GrowsBeyondCapacityWithAWarning) {
    LogCapture log;
    runner.SetCapacity(2, 1);
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        runner.DelayedCall(0.1f, [&] { ++done; });
    }
    // The first two calls fit; the third makes the pool grow from 2 to 4 and warns once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("[TweenRunner]"));
    EXPECT_EQ(runner.TweenCapacity(), 4u);
    EXPECT_EQ(runner.ActiveTweens(), 3u);
    runner.Update(0.2f, 0.2f);
    // All three ran, so the two made before the growth survived it.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(runner.ActiveTweens(), 0u);
}

TEST_F(TweenRunnerTest, TweensMadeInACallbackStartNextUpdate) {
    float second = -1.0f;
    runner.DelayedCall(0.25f,
                       [&] { runner.Float(0.0f, 1.0f, 1.0f, [&](float v) { second = v; }).SetEase(Ease::Linear); });
    runner.Update(0.25f, 0.25f);
    EXPECT_EQ(second, -1.0f) << "the new tween must not run in the frame that made it";
    runner.Update(0.25f, 0.25f);
    // The new tween starts from 0 in this second update and gets only that update's 0.25 s.
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenRunnerTest, TweenKilledByAnEarlierCallbackDoesNotRun) {
    int victimCompletes = 0;
    // Declared before the killer so that its callback can refer to a handle that is filled in
    // afterwards.
    Tween victim;
    runner.DelayedCall(0.1f, [&] { victim.Kill(); });
    victim = runner.DelayedCall(0.1f, [&] { ++victimCompletes; });
    // Both calls are due in this one step. The killer was made first and runs first, so the victim
    // must be checked again before its turn.
    runner.Update(0.2f, 0.2f);
    EXPECT_EQ(victimCompletes, 0);
}

TEST_F(TweenRunnerTest, KillFromAFreedCallbackLeavesNoStaleEntry) {
    // Freeing A's callback kills B; B's slot is then reused by C, which must
    // still advance once per update.
    struct KillsOnRelease {
        Tween victim;
        ~KillsOnRelease() { victim.Kill(); }
    };
    auto guard = std::make_shared<KillsOnRelease>();
    guard->victim = runner.Float(0.0f, 1.0f, 10.0f, [](float) {});
    runner.DelayedCall(0.1f, [guard] {});
    // Leaves the callback's copy as the last owner, so the destructor runs when the runner
    // releases the ended call, in the middle of its own bookkeeping.
    guard.reset();
    runner.Update(0.25f, 0.25f);
    // The 10 s tween can be gone only because the destructor killed it during that update.
    ASSERT_EQ(runner.ActiveTweens(), 0u);
    LinearFloat(0.0f, 1.0f, 1.0f);
    runner.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f) << "advanced twice in one update";
}

TEST_F(TweenRunnerTest, StaleHandleNeverControlsAReusedSlot) {
    Tween old = LinearFloat(0.0f, 1.0f, 0.25f);
    runner.Update(0.5f, 0.5f);
    ASSERT_FALSE(old.IsActive());
    float fresh = 0.0f;
    Tween reused = runner.Float(0.0f, 1.0f, 1.0f, [&](float v) { fresh = v; }).SetEase(Ease::Linear);
    // The handle still points at the ended tween. If it matched on the slot alone, these two calls
    // would hit the new tween and the value would not reach 0.5.
    old.Kill();
    old.Pause();
    runner.Update(0.5f, 0.5f);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_FLOAT_EQ(fresh, 0.5f);
    // A default-made handle refers to no tween and can still be asked.
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenRunnerTest, ADelayedCallMadeAfterAnotherEndedStartsFresh) {
    // The runner reuses ended tweens' records: nothing of the first call may carry over.
    int target = 0;
    auto held = std::make_shared<int>(0);
    int first = 0;
    // Sets every option the second call must not inherit: the unscaled clock, the target and the
    // delay.
    runner.DelayedCall(0.25f, [&first, held] { ++first; }).SetIgnoreTimeScale().SetTarget(&target).SetDelay(0.25f);
    Advance(runner, 1.0f);
    ASSERT_EQ(first, 1);
    // Counts owners of the captured pointer: 1 means the runner destroyed the callback and did not
    // keep it until the record is reused.
    EXPECT_EQ(held.use_count(), 1) << "an ended call lets go of its callback";

    int second = 0;
    Tween next = runner.DelayedCall(0.5f, [&second] { ++second; });
    // Only the unscaled clock moves, by more than the delay, so an inherited clock setting would
    // fire the call here.
    runner.Update(0.0f, 1.0f);
    EXPECT_EQ(second, 0) << "it runs on scaled time";
    EXPECT_EQ(runner.KillAll(&target), 0) << "it has no target";
    runner.Update(0.25f, 0.25f);
    EXPECT_EQ(second, 0) << "no delay beyond its own";
    runner.Update(0.25f, 0.25f);
    EXPECT_EQ(second, 1);
    Advance(runner, 2.0f);
    EXPECT_EQ(second, 1) << "once";
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenRunnerTest, UpdateFromInsideAnUpdateIsRefused) {
    LogCapture log;
    // If the nested 5 s were accepted, the other tween would run to its end; 0.25 shows that only
    // the outer step counted.
    runner.DelayedCall(0.1f, [&] { runner.Update(5.0f, 5.0f); });
    LinearFloat(0.0f, 1.0f, 1.0f);
    runner.Update(0.25f, 0.25f);
    EXPECT_TRUE(log.Contains("[TweenRunner] Update called from inside an update; ignored"));
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenRunnerTest, NegativeAndNanStepsDoNotMoveTime) {
    LinearFloat(0.0f, 1.0f, 1.0f);
    runner.Update(0.5f, 0.5f);
    // Taken as it is, this step would rewind the tween to 0.25.
    runner.Update(-0.25f, -0.25f);
    // NaN added to a time stays NaN for good, so it has to be stopped before it reaches any
    // tween's clock.
    runner.Update(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(value, 0.5f);
}

} // namespace
} // namespace engine
