/*
 * Checks how the scene controller picks, starts, records and ends tutorial steps. A test builds a
 * graph of steps under the controller's object, may put progress into the saved level, and then
 * calls Start, which injects the controller and fires the level-ready signal. Results are read
 * from the step flags, from the active and completed guids in the saved level, and from the shared
 * journal, whose line order is part of what is expected.
 */
#include "game/guidance/tutorial/TutorialSceneController.h"

#include "TutorialFixture.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/IUiItemSellViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace tutorial_test {
namespace {

// A kind that notes its own injection.
class InjectedStep final : public game::TutorialStep {
public:
    // Its journal line shows both that injection happened and where it falls among the saves and
    // reports.
    void Construct(Journal &journal) { journal.push_back("injected " + stepName); }
};

// A kind whose service the level does not offer.
class SellingStep final : public game::TutorialStep {
public:
    // Neither BindTutorialServices nor Start binds this presenter, so injecting this kind fails.
    void Construct(game::IUiItemSellViewPresenter &) {}
};

class TutorialSceneControllerTest : public TutorialFixture, public ::testing::Test {
protected:
    TutorialSceneControllerTest() {
        engine::Injectors::Shared().Register<InjectedStep>();
        engine::Injectors::Shared().Register<SellingStep>();
        // With missions on, a main level runs no tutorial, so they are off by default here; a test
        // can call Settings again before Start.
        Settings(R"({"missionsEnabled": false})");
        tutorial = &scenes->CreateObject("Tutorial").AddComponent<game::TutorialSceneController>();
    }

    // The step becomes a child of the controller's object with the guid "guid-" plus its name.
    // Steps it requires must be added first, as their addresses are needed, and a step with none
    // is a root.
    game::TutorialStep &Add(const std::string &name, std::vector<game::TutorialStep *> required = {}) {
        game::TutorialStep &step = Step(name, "guid-" + name, &tutorial->GameObject());
        for (game::TutorialStep *before : required)
            step._requiredSteps.emplace_back(before);
        return step;
    }
    // Binds the level's services, injects the controller and starts the level.
    void Start(bool fireLevelReady = true) {
        // The order matters: bind, build the scope, inject the controller, subscribe, and only
        // then fire the signal. A failed ASSERT leaves only this function, so the test body would
        // still go on.
        BindTutorialServices();
        // Needed by InjectedStep, whose Construct takes the journal.
        scope.Bind<Journal>().FromInstance(&journal);
        ASSERT_TRUE(scope.Build());
        ASSERT_TRUE(scope.Inject(*tutorial));
        // Subscribed before the signal is fired, or the "init complete" line would be missed.
        tutorial->OnInitComplete().Subscribe([this] { journal.push_back("init complete"); }).AddTo(taps);
        if (fireLevelReady)
            bus.Fire(game::SignalLevelPrepareComplete{});
    }
    // Empties the journal as it reads it, so the next check sees only newer lines.
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }
    // A copy of the saved guids in the order they were recorded, empty when the level has no list
    // yet.
    std::vector<std::string> Completed() {
        return Level().TutorialStepsCompleted ? *Level().TutorialStepsCompleted : std::vector<std::string>{};
    }

    game::TutorialSceneController *tutorial = nullptr;
};

// A and B are the roots to start: C waits for A, and Done is already complete.
TEST_F(TutorialSceneControllerTest, WithoutSavedStateEveryIncompleteRootStartsAndIsReported) {
    game::TutorialStep &a = Add("A");
    game::TutorialStep &b = Add("B");
    game::TutorialStep &c = Add("C", {&a});
    Add("Done").SetIsComplete(true);
    Start();
    EXPECT_EQ(Take(),
              (Journal{"save", "tutorial_step step_name=A", "save", "tutorial_step step_name=B", "init complete"}));
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    // The save holds a single active guid, so the root started last overwrites the one before it.
    EXPECT_EQ(Level().TutorialStepActive.value_or(""), "guid-B");
    EXPECT_TRUE(tutorial->HasActiveStep());
}

// "guid-gone" matches no step; it does no harm and keeps its place in the saved list. C can resume
// because both steps it needs are among the completions.
TEST_F(TutorialSceneControllerTest, TheSavedActiveStepResumesAloneAndSavedCompletionsRunNothing) {
    game::TutorialStep &a = Add("A");
    game::TutorialStep &b = Add("B");
    game::TutorialStep &c = Add("C", {&a, &b});
    game::TutorialStep &d = Add("D");
    Level().TutorialStepActive = "guid-C";
    Level().TutorialStepsCompleted =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"guid-A", "guid-gone", "guid-B"});
    Start();
    EXPECT_EQ(Take(), (Journal{"tutorial_step step_name=C", "init complete"}))
        << "no feedback for saved completions, no save for an unchanged active step";
    EXPECT_TRUE(a.IsComplete());
    EXPECT_TRUE(b.IsComplete());
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(d.IsActive()) << "the other roots wait for a completion";
    // Completing C makes the controller look for steps to start again, and D, a root passed over
    // on resuming, now gets its turn.
    c.Complete();
    EXPECT_TRUE(d.IsActive());
    EXPECT_EQ(Completed(), (std::vector<std::string>{"guid-A", "guid-gone", "guid-B", "guid-C"}));
}

struct SavedActiveCase {
    const char *name;
    const char *active;
    bool isActiveComplete; // the saved active step is also among the completed
};

class SavedActiveTest : public TutorialSceneControllerTest, public ::testing::WithParamInterface<SavedActiveCase> {};

// With an unknown guid both A and B start. With "guid-A" saved as active and also as completed, A
// stays complete and only B starts. B is the last one started in either case, so it ends up as the
// saved active step.
TEST_P(SavedActiveTest, ASavedActiveStepThatCannotResumeStartsTheRoots) {
    game::TutorialStep &a = Add("A");
    game::TutorialStep &b = Add("B");
    Level().TutorialStepActive = GetParam().active;
    if (GetParam().isActiveComplete)
        Level().TutorialStepsCompleted =
            std::make_shared<std::vector<std::string>>(std::vector<std::string>{GetParam().active});
    Start();
    EXPECT_EQ(a.IsActive(), !GetParam().isActiveComplete);
    EXPECT_EQ(a.IsComplete(), GetParam().isActiveComplete);
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(Level().TutorialStepActive.value_or(""), "guid-B");
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedActiveTest,
                         ::testing::Values(SavedActiveCase{"Unknown", "guid-unknown", false},
                                           SavedActiveCase{"AlreadyComplete", "guid-A", true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct OrderCase {
    const char *name;
    bool aFirst;
};

class RequiredOrderTest : public TutorialSceneControllerTest, public ::testing::WithParamInterface<OrderCase> {};

// The first completion, whichever it is, must leave C waiting; the second starts it. The saved
// list follows the order of completion, not the order in which the steps were added.
TEST_P(RequiredOrderTest, AStepNeedingTwoStartsOnlyAfterBoth) {
    game::TutorialStep &a = Add("A");
    game::TutorialStep &b = Add("B");
    game::TutorialStep &c = Add("C", {&a, &b});
    Start();
    (GetParam().aFirst ? a : b).Complete();
    EXPECT_FALSE(c.IsActive());
    (GetParam().aFirst ? b : a).Complete();
    EXPECT_TRUE(c.IsActive());
    const std::vector<std::string> expected =
        GetParam().aFirst ? std::vector<std::string>{"guid-A", "guid-B"} : std::vector<std::string>{"guid-B", "guid-A"};
    EXPECT_EQ(Completed(), expected);
    EXPECT_EQ(Level().TutorialStepActive.value_or(""), "guid-C");
}

INSTANTIATE_TEST_SUITE_P(Orders, RequiredOrderTest,
                         ::testing::Values(OrderCase{"AThenB", true}, OrderCase{"BThenA", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A repeated Complete plays the feedback again, but the guid is not added twice. No "save" line
// appears, so recording a completion changes the saved level without asking for a save.
TEST_F(TutorialSceneControllerTest, CompletionsPlayTheFeedbackAndAreRecordedOnceWithoutASave) {
    game::TutorialStep &a = Add("A");
    Start();
    // Drops the lines written by the start, leaving those of the completions.
    Take();
    a.Complete();
    a.Complete();
    EXPECT_EQ(Take(), (Journal{"feedback", "feedback"}));
    EXPECT_EQ(Completed(), (std::vector<std::string>{"guid-A"}));
    EXPECT_FALSE(tutorial->HasActiveStep());
}

TEST_F(TutorialSceneControllerTest, EndingTheTutorialCompletesTheOthersAndStartsNothingMore) {
    game::TutorialStep &a = Add("A");
    game::TutorialStep &b = Add("B");
    game::TutorialStep &x = Add("X");
    game::TutorialStep &afterA = Add("AfterA", {&a});
    Start();
    Take();
    // The step passed in the signal is its owner and is left out; the other active steps are
    // completed, each with its feedback.
    bus.Fire(game::SignalCompleteTutorialSteps{&x});
    EXPECT_TRUE(a.IsComplete());
    EXPECT_TRUE(b.IsComplete());
    EXPECT_TRUE(x.IsActive()) << "the owner keeps its state";
    EXPECT_FALSE(x.IsComplete());
    // A is complete now, which would normally start AfterA; it is neither started nor recorded.
    EXPECT_FALSE(afterA.IsActive());
    EXPECT_EQ(Take(), (Journal{"feedback", "feedback"}));
    EXPECT_EQ(Completed(), (std::vector<std::string>{"guid-A", "guid-B"}));
    // The ending lasts: a later completion by the owner does not start waiting steps either.
    x.Complete();
    EXPECT_FALSE(afterA.IsActive());
}

TEST_F(TutorialSceneControllerTest, AStepOutsideTheGraphNeverStarts) {
    game::TutorialStep &a = Add("A");
    game::TutorialStep &outside = Add("Outside");
    // Its list of required steps is empty, as a root's is, so it is this flag alone that keeps it
    // from starting.
    outside.hasRequiredSteps = false;
    Start();
    a.Complete();
    EXPECT_FALSE(outside.IsActive());
    EXPECT_FALSE(outside.IsComplete());
}

// The step is a child of the controller's object, yet Steps stays empty and no "injected" line
// appears, so the controller stops before it injects.
TEST_F(TutorialSceneControllerTest, OnTheMainLevelWithMissionsOnNothingIsInjectedOrReported) {
    Settings(R"({"missionsEnabled": true})");
    InjectedStep &step = Step<InjectedStep>("Gather", "guid-Gather", &tutorial->GameObject());
    Start();
    EXPECT_TRUE(Take().empty()) << "not even the init-complete stream";
    EXPECT_FALSE(step.IsActive());
    EXPECT_TRUE(tutorial->Steps().empty());
}

TEST_F(TutorialSceneControllerTest, TravelLevelsRunTheirTutorialWhateverTheMissions) {
    Settings(R"({"missionsEnabled": true})");
    // The travel flag outweighs missionsEnabled, which is the only difference from the main-level
    // test's set-up.
    sceneController.isTravelLevel = true;
    InjectedStep &step = Step<InjectedStep>("Battle", "guid-Battle", &tutorial->GameObject());
    Start();
    EXPECT_EQ(Take(), (Journal{"injected Battle", "save", "tutorial_step step_name=Battle", "init complete"}));
    EXPECT_TRUE(step.IsActive());
}

// One failed injection must not stop the level: the step is logged by name and left out of Steps,
// so 1 of the 2 children remains and A becomes the active step.
TEST_F(TutorialSceneControllerTest, AStepThatCannotBeInjectedIsNamedAndTheOthersRun) {
    engine::LogCapture log;
    Step<SellingStep>("Sell at the market", "guid-Sell", &tutorial->GameObject());
    game::TutorialStep &a = Add("A");
    Start();
    EXPECT_TRUE(log.Contains("could not inject tutorial step Sell at the market"));
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(tutorial->Steps().size(), 1u);
    EXPECT_EQ(Level().TutorialStepActive.value_or(""), "guid-A");
}

} // namespace
} // namespace tutorial_test
