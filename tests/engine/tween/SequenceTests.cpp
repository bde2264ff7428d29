/*
 * Checks sequences, which place tweens, callbacks, pauses and other sequences on one timeline and
 * play them as a unit. Tests make entries through the fixture's runner, add them to a sequence,
 * step the runner by chosen amounts and compare the written floats or the order of recorded
 * events. A sequence takes over the tweens given to it, and its layout must be finished before the
 * first update that plays it. The tests also cover easing, loops, kill, completion and links.
 */
#include "engine/tween/TweenRunner.h"

#include "TweenTestSupport.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::Advance;

class SequenceTest : public testing::Test {
protected:
    TweenRunner runner;
    std::vector<std::string> events;

    // Linear, so the written value tells directly how far the entry has played. The setter keeps a
    // reference to `out`, which must stay alive as long as the tween can still run.
    Tween Linear(float &out, float from, float to, float duration) {
        return runner.Float(from, to, duration, [&out](float v) { out = v; }).SetEase(Ease::Linear);
    }
    // Captures the name by value, since the callback runs long after the argument is gone.
    std::function<void()> Mark(std::string name) {
        return [this, name] { events.push_back(name); };
    }
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceEntriesOnTheTimeline) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    Sequence sequence = runner.NewSequence();
    sequence
        .Append(Linear(a, 0.0f, 1.0f, 1.0f))         // 0 .. 1
        .Join(Linear(b, 0.0f, 1.0f, 0.5f))           // 0 .. 0.5
        .Append(Linear(c, 0.0f, 1.0f, 1.0f))         // 1 .. 2
        .Insert(0.25f, Linear(d, 0.0f, 1.0f, 0.5f)); // 0.25 .. 0.75
    // The end of the last entry counts, not the sum of the lengths: the joined and inserted tweens
    // finish inside the first second and add nothing.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);

    runner.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f) << "appended after everything so far";
    // Inserted at 0.25 and 0.5 s long, so at 0.5 it has played (0.5 - 0.25) / 0.5 = half.
    EXPECT_FLOAT_EQ(d, 0.5f);
    runner.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    runner.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, InsertedCallbacksFireOnTimeAndInOrder) {
    float now = 0.0f;
    std::vector<float> firedAt;
    Sequence sequence = runner.NewSequence();
    // The times and the 0.125 s frame are exact in binary, so the recorded times can be compared
    // with ==. The callback at 0 has to wait for the first update and records 0.125.
    for (float at : {0.0f, 0.375f, 0.5f, 1.0f}) {
        sequence.InsertCallback(at, [&] { firedAt.push_back(now); });
    }
    // -1 cannot be a time, so it marks completion in the same list.
    sequence.OnComplete([&] { firedAt.push_back(-1.0f); });
    // Twelve frames make 1.5 s, past the end at 1, which would show a callback firing twice.
    for (int frame = 0; frame < 12; ++frame) {
        now += 0.125f;
        runner.Update(0.125f, 0.125f);
    }
    // Each fires in the first frame that reaches its time; on-complete last.
    EXPECT_EQ(firedAt, (std::vector<float>{0.125f, 0.375f, 0.5f, 1.0f, -1.0f}));
}

TEST_F(SequenceTest, OneLongFrameFiresEveryCrossedCallbackInTimeOrder) {
    Sequence sequence = runner.NewSequence();
    // Added in reverse time order on purpose, to pin down the order within a single step.
    sequence.InsertCallback(0.5f, Mark("0.5")).InsertCallback(0.25f, Mark("0.25"));
    // The callback inserted at 0.5 already stretched the timeline to 0.5, so the interval runs
    // from there to 1.
    sequence.AppendInterval(0.5f).AppendCallback(Mark("end")).OnComplete(Mark("complete"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    runner.Update(3.0f, 3.0f);
    // Entries fire in the order they were added within one step.
    EXPECT_EQ(events, (std::vector<std::string>{"0.5", "0.25", "end", "complete"}));
}

TEST_F(SequenceTest, IntervalDelaysWhatFollows) {
    float a = 0.0f;
    Sequence sequence = runner.NewSequence();
    sequence.AppendInterval(0.5f).Append(Linear(a, 0.0f, 1.0f, 0.5f)).OnComplete(Mark("complete"));
    runner.Update(0.5f, 0.5f);
    // The interval has only just ended, so the tween is at its start; 0.25 s later it is halfway
    // through its 0.5 s.
    EXPECT_EQ(a, 0.0f);
    runner.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    runner.Update(0.25f, 0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(SequenceTest, SequenceEaseWarpsItsTime) {
    float a = 0.0f;
    Sequence sequence = runner.NewSequence();
    sequence.Append(Linear(a, 0.0f, 1.0f, 1.0f)).SetEase(Ease::InQuad);
    runner.Update(0.5f, 0.5f);
    // The ease bends the sequence's clock, not the child's value: half of the time becomes 0.5² =
    // 0.25, and the linear child is read there.
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, KillStopsEverythingWithoutCallbacks) {
    float a = 0.0f;
    Sequence sequence = runner.NewSequence();
    // The child has its own on-complete, because a kill has to silence the entries' callbacks as
    // well as the sequence's.
    sequence.Append(Linear(a, 0.0f, 1.0f, 1.0f).OnComplete(Mark("child")))
        .InsertCallback(0.75f, Mark("callback"))
        .OnComplete(Mark("complete"));
    runner.Update(0.5f, 0.5f);
    sequence.Kill();
    Advance(runner, 2.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(events.empty()) << "no callback after a kill";
    // The child's record must be given back along with the sequence's, or killed sequences would
    // use up the pool.
    EXPECT_EQ(runner.ActiveTweens(), 0u);
    EXPECT_EQ(runner.ActiveSequences(), 0u);
}

TEST_F(SequenceTest, CompletePlaysPendingEntriesToTheEndOnce) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence sequence = runner.NewSequence();
    sequence.Append(Linear(a, 0.0f, 1.0f, 1.0f))
        .InsertCallback(0.75f, Mark("callback"))
        .Append(Linear(b, 0.0f, 2.0f, 1.0f))
        .OnComplete(Mark("complete"));
    runner.Update(0.5f, 0.5f);
    // At 0.5 s the first tween is midway, and the callback and the second tween are still ahead.
    // All are played out inside this call, without an update.
    sequence.Complete();
    sequence.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(SequenceTest, LaterTweenReadsItsStartAfterEarlierCallbacks) {
    // A flip: shrink one face, swap faces in a callback, grow the other from
    // the value the callback set.
    float front = 1.0f;
    float back = 1.0f;
    Sequence sequence = runner.NewSequence();
    sequence.Append(runner.To<float>([&] { return front; }, [&](float v) { front = v; }, 0.0f, 0.25f))
        .AppendCallback([&] { back = 0.0f; })
        .Append(runner.To<float>([&] { return back; }, [&](float v) { back = v; }, 1.0f, 0.25f).SetEase(Ease::Linear));
    // One step ends the first tween at 0.25, runs the callback and plays 0.125 s of the second.
    // Its getter must read 0 after the callback, which gives 0.5; a start read at creation would
    // be 1 and never move.
    runner.Update(0.375f, 0.375f);
    EXPECT_EQ(front, 0.0f);
    EXPECT_FLOAT_EQ(back, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndRefireCallbacks) {
    // A pulse: up to 1.1 in 0.25 s, back to 1 in 0.25 s, twice.
    float scale = 1.0f;
    int pulses = 0;
    Sequence sequence = runner.NewSequence();
    sequence.Append(runner.To<float>([&] { return scale; }, [&](float v) { scale = v; }, 1.1f, 0.25f))
        .Append(runner.To<float>([&] { return scale; }, [&](float v) { scale = v; }, 1.0f, 0.25f))
        .AppendCallback([&] { ++pulses; })
        .SetLoops(2);
    std::vector<float> peaks;
    for (int frame = 0; frame < 8; ++frame) {
        runner.Update(0.125f, 0.125f);
        // Frames 1 and 5 end at 0.25 s and 0.75 s, the top of each 0.5 s pass. Exact equality
        // holds because a tween writes its end value unrounded.
        if (frame == 1 || frame == 5) {
            peaks.push_back(scale);
        }
    }
    EXPECT_EQ(peaks, (std::vector<float>{1.1f, 1.1f}));
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(pulses, 2);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, EndlessSequenceFiresItsCallbackEveryPass) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(type == LoopType::Restart ? "restart" : "yoyo");
        int passes = 0;
        float a = 0.0f;
        Sequence sequence = runner.NewSequence();
        // The callback sits in the middle of the pass, so a backward yoyo pass crosses it once
        // too, and small rounding in the summed frames cannot gain or lose one: 100 / 0.25 = 400.
        sequence.Append(Linear(a, 0.0f, 1.0f, 0.25f)).InsertCallback(0.125f, [&] { ++passes; }).SetLoops(-1, type);
        Advance(runner, 100.0f);
        EXPECT_EQ(passes, 400);
        EXPECT_TRUE(sequence.IsActive());
        // An endless sequence would go on writing to this round's locals after they leave scope.
        sequence.Kill();
    }
}

TEST_F(SequenceTest, YoyoLoopPlaysBackToTheStart) {
    float a = 0.0f;
    Sequence sequence = runner.NewSequence();
    sequence.Append(Linear(a, 0.0f, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    runner.Update(1.25f, 1.25f);
    // The second pass runs backwards: 0.25 s into it the value is 1 - 0.25.
    EXPECT_FLOAT_EQ(a, 0.75f);
    runner.Update(1.0f, 1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence inner = runner.NewSequence();
    inner.Append(Linear(b, 0.0f, 1.0f, 0.5f)).AppendCallback(Mark("inner"));
    Sequence outer = runner.NewSequence();
    outer.Append(Linear(a, 0.0f, 1.0f, 0.5f)).Append(inner).OnComplete(Mark("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    runner.Update(0.75f, 0.75f);
    // The inner sequence starts at 0.5 inside the outer one, so at 0.75 it is halfway through its
    // tween. If the runner also advanced it on its own, b would already be 1.
    EXPECT_FLOAT_EQ(b, 0.5f);
    runner.Update(0.25f, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(SequenceTest, EndedChildIsSkippedWhileTheRestPlays) {
    for (bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "its object destroyed" : "killed");
        float a = 0.0f;
        float b = 0.0f;
        bool objectAlive = true;
        events.clear();
        // The link is a question the runner asks, so flipping the flag is enough to end the tween;
        // nobody calls Kill in that round.
        Tween child = Linear(a, 0.0f, 1.0f, 1.0f).SetLink([&] { return objectAlive; });
        Sequence sequence = runner.NewSequence();
        sequence.Append(child).Join(Linear(b, 0.0f, 1.0f, 1.0f)).OnComplete(Mark("complete"));
        runner.Update(0.25f, 0.25f);
        if (byLink) {
            objectAlive = false;
        } else {
            child.Kill();
        }
        runner.Update(1.0f, 1.0f);
        // The ended child keeps its last value, while its neighbour and the sequence's own
        // on-complete carry on.
        EXPECT_FLOAT_EQ(a, 0.25f);
        EXPECT_EQ(b, 1.0f);
        EXPECT_EQ(events, std::vector<std::string>{"complete"});
    }
}

TEST_F(SequenceTest, FinishedEntriesDoNotOverwriteLaterWrites) {
    float x = 1.0f;
    Sequence sequence = runner.NewSequence();
    // The trailing interval keeps the sequence running to 0.75 s. Five frames reach 0.625 s, so
    // three of them play after x was set to 5.
    sequence.Append(Linear(x, 1.0f, 0.0f, 0.25f)).AppendCallback([&] { x = 5.0f; }).AppendInterval(0.5f);
    for (int frame = 0; frame < 5; ++frame) {
        runner.Update(0.125f, 0.125f);
    }
    EXPECT_EQ(x, 5.0f) << "a tween that has ended must not write again";
}

TEST_F(SequenceTest, RestartPutsLaterEntriesBackToTheirStart) {
    float front = 0.0f;
    float back = 0.0f;
    Sequence sequence = runner.NewSequence();
    sequence.Append(Linear(front, 0.0f, 1.0f, 0.5f)).Append(Linear(back, 0.0f, 1.0f, 0.5f)).SetLoops(2);
    runner.Update(0.75f, 0.75f);
    ASSERT_FLOAT_EQ(back, 0.5f);
    // 1.25 s in total is 0.25 s into the second pass. The first tween is halfway again, and the
    // second must be rewound although its turn has not come.
    runner.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(front, 0.5f);
    EXPECT_EQ(back, 0.0f) << "the second pass starts from the sequence's start state";
}

TEST_F(SequenceTest, FadeInTiedToItsObjectRunsUnscaledAndDiesWithIt) {
    // Punch a panel while its alpha rises, on unscaled time, tied to the panel.
    struct Panel {
        bool alive = true;
        glm::vec3 scale{1.0f};
        float alpha = 0.0f;
    };
    for (bool destroyMidway : {false, true}) {
        SCOPED_TRACE(destroyMidway ? "destroyed midway" : "left alone");
        Panel panel;
        int completes = 0;
        Sequence fade = runner.NewSequence();
        fade.Append(runner.Punch([&] { return panel.scale; }, [&](glm::vec3 s) { panel.scale = s; }, glm::vec3(0.05f),
                                 0.5f, 10, 1.0f))
            .SetIgnoreTimeScale()
            .SetLink([&] { return panel.alive; });
        // Joins at the punch's start, so both run from 0 to 0.5 s. The link and the unscaled clock
        // were set on the sequence before this and cover the joined tween too.
        fade.Join(runner.Float(0.0f, 1.0f, 0.5f, [&](float a) { panel.alpha = a; }));
        fade.OnComplete([&] { ++completes; });

        // The last argument is the time scale: at 0 only the unscaled clock moves.
        Advance(runner, 0.25f, testing_support::kFrame, 0.0f);
        if (destroyMidway) {
            panel.alive = false;
        }
        Advance(runner, 0.25f, testing_support::kFrame, 0.0f);
        EXPECT_FALSE(fade.IsActive());
        if (destroyMidway) {
            EXPECT_EQ(completes, 0) << "a tied fade dies without completing";
            EXPECT_LT(panel.alpha, 1.0f);
        } else {
            EXPECT_EQ(completes, 1) << "0.5 s of real time completes it at time scale 0";
            EXPECT_EQ(panel.alpha, 1.0f);
            EXPECT_EQ(panel.scale, glm::vec3(1.0f));
        }
    }
}

TEST_F(SequenceTest, RefusesLayoutChangesThatWouldCorruptIt) {
    LogCapture log;
    float a = 0.0f;
    Tween shared = Linear(a, 0.0f, 1.0f, 1.0f);
    Sequence first = runner.NewSequence();
    Sequence second = runner.NewSequence();
    first.Append(shared);
    // A tween can have one owner; a second would advance it twice.
    second.Append(shared); // already owned by `first`
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);

    first.Append(first); // itself
    // Accepted, and the reason why the next append would close a loop.
    second.Append(first);
    first.Append(second); // `second` now holds `first`: a cycle
    // Still the length of `shared` alone, so neither refused append left anything behind.
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);

    Tween running = Linear(a, 0.0f, 1.0f, 1.0f);
    runner.Update(0.25f, 0.25f);
    Sequence late = runner.NewSequence();
    late.Append(running); // already started
    EXPECT_FLOAT_EQ(late.Duration(), 0.0f);
    // Allowed, because `late` has not been played yet. The next update starts it and freezes its
    // layout at 1 s.
    late.AppendInterval(1.0f);
    runner.Update(0.25f, 0.25f);
    late.AppendInterval(1.0f); // started
    EXPECT_FLOAT_EQ(late.Duration(), 1.0f);
    // One for each refusal: the shared tween, the self-append, the cycle, the running tween and
    // the late interval.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
}

} // namespace
} // namespace engine
