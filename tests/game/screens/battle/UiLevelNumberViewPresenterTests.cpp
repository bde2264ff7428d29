// The enemy level caption: off on the main level; on an island the enemy's
// level, its language, the star row and the defeat countdown on scaled time.

#include "game/screens/battle/BattleScreensFixture.h"

#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/common/UiStarsView.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_screens_test {
namespace {

// Builds the caption's presenter for a main level or an island and reads the view's texts and
// active states. `Make` sets the level doubles before it constructs and initialises the presenter,
// so each test calls it first. Stars arrive through the progress double's subject, the language
// through `languages`, and the countdown moves with the frames a test runs.
class LevelCaption : public BattleScreensFixture {
protected:
    ~LevelCaption() override {
        // Disposed while the view and the doubles it listens to still exist. The pointer is null
        // when a test never reached `Make`.
        if (presenter)
            presenter->Dispose();
    }
    game::UiLevelNumberViewPresenter &Make(bool isTravel) {
        sceneController.isTravelLevel = isTravel;
        // Index 2 is the third island, which the caption shows as level 3.
        sceneController.lastLevelIndex = 2;
        view = PlaceView<game::UiLevelNumberView>("Ui/Views/UiLevelNumberView");
        presenter = std::make_unique<game::UiLevelNumberViewPresenter>(sceneController, &progress);
        presenter->Construct(*view, languages, setter, bus);
        presenter->Initialize();
        return *presenter;
    }
    std::string Number() const { return view->textDefeatTimer->GetText(); }
    bool NumberShown() const { return view->textDefeatTimer->GameObject().ActiveSelf(); }
    bool TimerShown() const { return view->defeatTimerRoot->ActiveSelf(); }
    std::vector<bool> LitSlots() const {
        std::vector<bool> lit;
        for (const auto &star : view->starsView->starsAnimators)
            lit.push_back(star->GameObject().ActiveSelf());
        return lit;
    }

    Languages languages;
    game::UiLevelNumberView *view = nullptr;
    std::unique_ptr<game::UiLevelNumberViewPresenter> presenter;
};

TEST_F(LevelCaption, IsOffOnTheMainLevel) {
    Make(false);
    EXPECT_FALSE(view->GameObject().ActiveSelf());
    // Sent after initialisation; a presenter that had subscribed would light a slot.
    progress.starsCount.OnNext(1);
    EXPECT_EQ(LitSlots(), (std::vector<bool>{false, false, false})) << "nothing is followed on the main level";
}

TEST_F(LevelCaption, OnAnIslandReadsTheEnemyLevelOfTheLoadedIslandAndFollowsTheLanguage) {
    Make(true);
    EXPECT_TRUE(view->GameObject().ActiveSelf());
    EXPECT_FALSE(TimerShown());
    EXPECT_EQ(view->textLevel->GetText(), "Enemy level 3");
    // The shown caption is rewritten at once, with its number kept and without a new `Initialize`.
    languages.ChangeLanguage("German");
    EXPECT_EQ(view->textLevel->GetText(), "Gegnerstufe 3");
}

TEST_F(LevelCaption, TwoStarsReachedAtOnceLightOnlyTheSecondSlot) {
    Make(true);
    EXPECT_EQ(LitSlots(), (std::vector<bool>{false, false, false}));
    progress.starsCount.OnNext(2);
    // A count of 2 selects slot index 1 and does not fill the slots below it.
    EXPECT_EQ(LitSlots(), (std::vector<bool>{false, true, false}));
}

TEST_F(LevelCaption, TheCountdownShowsEachWholeSecondLeftZeroOnlyAtTheEndAndWaitsWhilePaused) {
    Make(true);
    presenter->ShowDefeatTimer(5.0f);
    EXPECT_TRUE(TimerShown());
    std::vector<std::string> shown;
    // Records a number when it changes and while it is visible. The final 0 is switched off as it
    // is written, so it does not enter the list.
    auto sample = [&] {
        if (NumberShown() && (shown.empty() || shown.back() != Number()))
            shown.push_back(Number());
    };
    // With 60 frames a second, 70 frames leave 5 - 1.17 = 3.83 s, which rounds up to 4.
    for (int i = 0; i < 70; ++i) { // 7/6 s
        Frame();
        sample();
    }
    time.SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_EQ(Number(), "4") << "paused, the count waits";
    time.SetTimeScale(1.0f);
    // Together with the first 70 this makes 294 frames or 4.9 s; the remaining 0.1 s still rounds
    // up to 1.
    for (int i = 0; i < 224; ++i) { // up to 4.9 s of game time
        Frame();
        sample();
    }
    EXPECT_EQ(Number(), "1") << "0 is written only at the very end";
    Seconds(0.5f);
    sample();
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(Number(), "0");
    EXPECT_FALSE(NumberShown()) << "a finished count switches the number off";
    EXPECT_TRUE(TimerShown());

    // The finished count switched off the number's object, and starting again does not switch it
    // on, although the timer's root stays shown.
    presenter->ShowDefeatTimer(3.0f);
    Frame();
    EXPECT_FALSE(NumberShown()) << "a later countdown leaves the number off";
}

TEST_F(LevelCaption, HidingStopsTheCount) {
    Make(true);
    presenter->ShowDefeatTimer(5.0f);
    Seconds(1.5f);
    presenter->HideDefeatTimer();
    EXPECT_FALSE(TimerShown());
    const std::string left = Number();
    // About 3.5 s were left, so a count still running would have reached zero and switched the
    // number off.
    Seconds(5.0f);
    EXPECT_EQ(Number(), left);
    EXPECT_TRUE(NumberShown()) << "a stopped count never reached its end";
    // A stop in the middle of a count must leave the number at its normal scale.
    EXPECT_EQ(view->textDefeatTimer->GameObject().GetTransform().LocalScale(), glm::vec3(1.0f));
}

} // namespace
} // namespace battle_screens_test
