// The battle popups on their shipped templates: the defeat popup's pause
// held until its fade-out ends, its offer analytics, its buttons, and the
// restore through a rewarded ad shown without its delay; the victory popup
// only fades.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/characters/CharacterView.h"
#include "game/screens/battle/UiBattleResultPresenters.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace unregistered_test {
namespace {

// Pause signals and offer analytics go to the same journal, so a test can check their order as
// well as their presence.
class DefeatPopup : public PanelsFixture {
protected:
    DefeatPopup() {
        // Subscribed before the presenter starts, so a signal sent during its start-up would also
        // be in the journal.
        subscriptions.push_back(bus.GetStream<game::SignalGamePause>().Subscribe(
            [this](const game::SignalGamePause &signal) { journal.push_back(signal.Pause ? "pause" : "resume"); }));
        JournalOffers();
        leader = &MakeLeader();
        view = PlaceView<game::UiBattleResultLose>("Ui/Views/UiBattleResultLose");
        popup = &Start<game::UiBattleResultLosePresenter>(*view, ads, characters, wallet);
    }

    // Starts the fade-in and lets 0.6 s pass, so the tests go on with a popup that has finished
    // appearing.
    void ShowPopup() {
        popup->ShowWithAnimation({});
        Seconds(0.6f);
    }

    game::CharacterView *leader = nullptr;
    game::UiBattleResultLose *view = nullptr;
    game::UiBattleResultLosePresenter *popup = nullptr;
};

TEST_F(DefeatPopup, PausesOnShowAndResumesOnlyAfterTheFadeOut) {
    EXPECT_FALSE(view->IsShow()) << "hidden at start-up";
    ShowPopup();
    EXPECT_EQ(journal, (Journal{"pause", "rewarded_offer ad_rewarded_lowhp_restore"}));
    journal.clear();

    // The fade runs on unscaled time while the game stands still.
    time.SetTimeScale(0.0f);
    // Click reports whether the button took the press, so the assertion also proves that the
    // button is active once the popup is shown.
    ASSERT_TRUE(view->buttonNoThanks->Click());
    Frame();
    // One frame after the press the resume signal must not have been sent: the game stays paused
    // while the popup is still visible.
    EXPECT_TRUE(journal.empty()) << "still fading out";
    EXPECT_TRUE(view->IsShow());
    Seconds(0.3f);
    EXPECT_EQ(journal, (Journal{"resume"}));
    EXPECT_FALSE(view->IsShow());
}

// The pause does not depend on tickets, only the offer line is dropped.
TEST_F(DefeatPopup, APlayerWithTicketsIsNotCountedAsOffered) {
    wallet.tickets = 2;
    ShowPopup();
    EXPECT_EQ(journal, (Journal{"pause"}));
}

TEST_F(DefeatPopup, TheCloseButtonHidesToo) {
    ShowPopup();
    ASSERT_TRUE(view->buttonClose->Click());
    Seconds(0.3f);
    EXPECT_FALSE(view->IsShow());
    // Looks at the last line alone, because the pause and the offer from showing the popup are
    // still in the journal.
    EXPECT_EQ(journal.back(), "resume");
}

// The ad is requested at the press itself, before the popup has faded out. Health waits for the
// callback: it stays at 5 until true arrives, then goes to the maximum together with a spell of
// invulnerability.
TEST_F(DefeatPopup, RestoreHidesThenShowsTheAdWithoutDelayAndRestoresOnlyOnSuccess) {
    leader->Health.SetValue(5.0f);
    ShowPopup();
    ASSERT_TRUE(view->buttonRestoreHp->Click());
    ASSERT_EQ(ads.rewarded, (std::vector<std::string>{"ad_rewarded_lowhp_restore"}));
    EXPECT_TRUE(ads.skipDelays.front()) << "shown with skip delay";
    Seconds(0.3f);
    EXPECT_FALSE(view->IsShow());
    EXPECT_EQ(leader->Health.Value(), 5.0f) << "nothing before the ad reports";

    ads.pending(true);
    EXPECT_EQ(leader->Health.Value(), leader->MaxHealth());
    EXPECT_TRUE(leader->IsInInvulnerabilityDamageState());
}

// Covers both ways to get no reward. A shown ad that reports false leaves health at 5 and gives no
// invulnerability. With no ad ready the request count stays at 1, from the first press, and the
// popup still closes.
TEST_F(DefeatPopup, AFailedOrMissingAdRestoresNothing) {
    leader->Health.SetValue(5.0f);
    ShowPopup();
    ASSERT_TRUE(view->buttonRestoreHp->Click());
    ads.pending(false);
    EXPECT_EQ(leader->Health.Value(), 5.0f);
    EXPECT_FALSE(leader->IsInInvulnerabilityDamageState());

    ads.available = false;
    ShowPopup();
    ASSERT_TRUE(view->buttonRestoreHp->Click());
    EXPECT_EQ(ads.rewarded.size(), 1u) << "no ad asked for when none is ready";
    Seconds(0.3f);
    EXPECT_FALSE(view->IsShow()) << "the popup hides all the same";
}

// Runs on the plain panels fixture because this presenter is started with its view alone and needs
// no leader, ads or wallet.
TEST_F(PanelsFixture, TheVictoryPopupOnlyFades) {
    auto *view = PlaceView<game::UiBattleResultWin>("Ui/Views/UiBattleResultWin");
    ASSERT_NE(view, nullptr);
    auto &popup = Start<game::UiBattleResultWinPresenter>(*view);
    EXPECT_FALSE(view->IsShow());
    popup.ShowWithAnimation({});
    Seconds(0.6f);
    EXPECT_TRUE(view->IsShow());
    EXPECT_FLOAT_EQ(view->CanvasGroup->alpha, 1.0f);
    // The press is accepted by the button but nothing listens to it, so the popup is still up
    // after 0.3 s, the time in which a real hide finishes below.
    ASSERT_TRUE(view->buttonClose->Click());
    Seconds(0.3f);
    EXPECT_TRUE(view->IsShow()) << "its close button is not connected";
    popup.HideWithAnimation({});
    Seconds(0.3f);
    EXPECT_FALSE(view->IsShow());
}

} // namespace
} // namespace unregistered_test
