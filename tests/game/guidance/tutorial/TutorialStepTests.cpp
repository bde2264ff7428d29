/*
 * Checks the life of a single step, from activation through delayed set-up and caption to
 * completion. NotingStep writes its hooks into the same journal as the fake hints and StepKit's
 * watches, so one list shows the order of all of them. Tests move the clock with Seconds and Frame
 * and read the new lines with Take.
 */
#include "game/guidance/tutorial/TutorialStep.h"

#include "TutorialFixture.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace tutorial_test {
namespace {

// A kind that notes its set-up and clean-up.
class NotingStep : public game::TutorialStep {
public:
    // Must be set before the step is activated or completed, as both hooks write through it.
    Journal *journal = nullptr;

protected:
    void ActivateStep() override { journal->push_back("set up " + stepName); }
    void CompleteStep() override { journal->push_back("clean up " + stepName); }
};

class TutorialStepTest : public TutorialFixture, public ::testing::Test {
protected:
    // Screens and Watch come before any activation, so the step has its fakes and its first
    // "activate" line is not missed.
    NotingStep &Make(float delay, bool withCaption = true) {
        NotingStep &step = Step<NotingStep>("Gather", "g-1");
        step.journal = &journal;
        step.delayActivateSeconds = delay;
        step.showCaption = withCaption;
        step.caption = "tutorial_gather";
        Screens(step);
        Watch(step);
        return step;
    }
    // The journal lines since the last call.
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }
};

TEST_F(TutorialStepTest, SetsUpAfterTheDelayAndShowsTheCaptionLaterEvenWhilePaused) {
    NotingStep &step = Make(2.0f);
    // With time stopped, the step can only get on if its waits use unscaled time.
    time.SetTimeScale(0.0f);
    step.Activate();
    EXPECT_EQ(Take(), (Journal{"activate Gather"}));
    // A frame is 0.125 s, so this stops one frame short of the delay. The caption is due at 2.0 +
    // 0.7 = 2.7 s and shows on the first frame past that, at 2.75 s.
    Seconds(1.875);
    EXPECT_TRUE(Take().empty()) << "nothing before 2 s";
    Frame(); // 2.0 s
    EXPECT_EQ(Take(), (Journal{"set up Gather"}));
    Seconds(0.625); // 2.625 s
    EXPECT_TRUE(Take().empty()) << "the caption waits 0.7 s after the set-up";
    Frame(); // 2.75 s
    EXPECT_EQ(Take(), (Journal{"hint text:tutorial_gather"}));
    EXPECT_TRUE(step.IsActive());
}

// The hide of any of the three screens shows the caption again, even when it is already up, hence
// three equal lines.
TEST_F(TutorialStepTest, TheIslandsMapCoversTheCaptionAndTheOtherScreensBringItBack) {
    Make(0.0f).Activate();
    Seconds(1.0);
    Take();
    map.Show();
    EXPECT_EQ(Take(), (Journal{"hint hidden", "reward fx"}));
    map.Hide();
    charUpgrade.Hide();
    console.Hide();
    EXPECT_EQ(Take(), (Journal{"hint text:tutorial_gather", "hint text:tutorial_gather", "hint text:tutorial_gather"}));
    charUpgrade.Show();
    EXPECT_TRUE(Take().empty()) << "only the map's show hides the caption";
}

TEST_F(TutorialStepTest, AStepWithoutCaptionNeverTouchesTheHints) {
    NotingStep &step = Make(0.0f, false);
    step.Activate();
    Seconds(1.0);
    map.Show();
    map.Hide();
    step.Complete();
    EXPECT_EQ(Take(), (Journal{"activate Gather", "set up Gather", "clean up Gather", "complete Gather"}));
}

// The time runs from the set-up: 1 s of delay plus 5 s gives 6 s. Counted from the activation it
// would already be complete at 5.875 s.
TEST_F(TutorialStepTest, AutocompletesAfterItsTimeFromTheSetUp) {
    NotingStep &step = Make(1.0f, false);
    step.autocomplete = true;
    step.autocompleteTime = 5.0f;
    step.Activate();
    Seconds(5.875); // set up at 1 s
    EXPECT_FALSE(step.IsComplete());
    Frame(); // 6 s
    EXPECT_TRUE(step.IsComplete());
    EXPECT_EQ(Take().back(), "complete Gather");
}

// Complete has no guard against a second call, so CompleteStep has to bear being run twice.
TEST_F(TutorialStepTest, EveryCompletionRunsTheWholeSequenceAgain) {
    NotingStep &step = Make(0.0f);
    step.Activate();
    Seconds(1.0);
    Take();
    step.Complete();
    step.Complete();
    EXPECT_EQ(Take(), (Journal{"clean up Gather", "hint hidden", "reward fx", "complete Gather", "clean up Gather",
                               "hint hidden", "reward fx", "complete Gather"}));
    EXPECT_TRUE(step.IsComplete());
    EXPECT_FALSE(step.IsActive());
    // This would bring the caption back if the step were still subscribed.
    map.Hide();
    EXPECT_TRUE(Take().empty()) << "the activation's subscriptions ended with it";
}

TEST_F(TutorialStepTest, ActivatingACompleteStepDoesNothing) {
    NotingStep &step = Make(0.0f);
    step.SetIsComplete(true);
    step.Activate();
    Seconds(2.0);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(step.IsActive());
}

// The clean-up runs although the set-up never did, so CompleteStep cannot rely on it. With no
// caption shown, there is no hide or reward line either.
TEST_F(TutorialStepTest, ACompletionBeforeTheDelaySkipsTheSetUpAndTheCaption) {
    NotingStep &step = Make(2.0f);
    step.autocomplete = true;
    step.autocompleteTime = 1.0f;
    step.Activate();
    Seconds(1.0);
    step.Complete();
    // Runs to 6 s, past the set-up due at 2 s and the autocompletion due at 2 + 1 = 3 s; either
    // would add lines if still pending.
    Seconds(5.0);
    EXPECT_EQ(Take(), (Journal{"activate Gather", "clean up Gather", "complete Gather"}));
}

// A kind whose goal is met at its set-up completes there, and subscribes
// afterwards anyway: neither a caption nor that subscription outlives it.
class MetAtOnce final : public NotingStep {
public:
    FakeScreen *screen = nullptr;

protected:
    void ActivateStep() override {
        Complete();
        // Added after Complete has ended the activation, so it must be dropped at once rather than
        // kept for a later one.
        Disposable().Add(screen->OnHide().Subscribe([this] { journal->push_back("late subscription"); }));
    }
};

TEST_F(TutorialStepTest, AGoalMetAtTheSetUpLeavesNoCaptionBehind) {
    MetAtOnce &step = Step<MetAtOnce>("Met", "g-2");
    step.journal = &journal;
    step.showCaption = true;
    step.caption = "tutorial_met";
    step.screen = &charUpgrade;
    Screens(step);
    Watch(step);
    step.Activate();
    Seconds(2.0);
    map.Hide();
    // Would write "late subscription" if that subscription had survived.
    charUpgrade.Hide();
    EXPECT_EQ(Take(), (Journal{"activate Met", "clean up Met", "complete Met"}));
}

// An empty guid makes Step add no MapGuid. Guid then returns an empty string on both reads but
// logs the error on only one of them.
TEST_F(TutorialStepTest, AStepWithoutMapGuidNamesItselfOnceAndReadsEmpty) {
    engine::LogCapture log;
    NotingStep &step = Step<NotingStep>("Lost step", "");
    EXPECT_EQ(step.Guid(), "");
    EXPECT_EQ(step.Guid(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("not found guid for Lost step"));
}

} // namespace
} // namespace tutorial_test
