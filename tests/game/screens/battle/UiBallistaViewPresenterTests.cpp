// The ballista HUD: which presses of the attack button pass, the show and
// hide of the button with and without its fade, the label's colour, the
// close interstitial, the bomb row and the bomb a shot plays.

#include "game/screens/battle/BattleScreensFixture.h"

#include "game/screens/battle/UiBallistaViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace battle_screens_test {
namespace {

// Presses the ballista panel's button through its view and reads back what the presenter let
// through or changed. The fixture places the view, starts the presenter on it and counts attack
// events in `attacks`, so a blocked press shows as an unchanged count. `Ready` sets up the state
// in which a press passes, and the guard tests then break one condition of it. Two parameterised
// classes derive from the fixture to run the guards and the show and hide combinations as tables.
class BallistaHud : public BattleScreensFixture {
protected:
    BallistaHud() {
        view = PlaceView<game::UiBallistaView>("Ui/Views/UiBallistaView");
        hud = &Start<game::UiBallistaViewPresenter>(*view);
        // Counts what the presenter passes on, not the clicks on the button, which is what lets a
        // test see a dropped press.
        subscriptions.push_back(hud->OnAttack().Subscribe([this] { ++attacks; }));
    }
    // The panel shown with a ready button: shown, active and interactable.
    void Ready() {
        hud->ShowPanel();
        // Shown without animation, because a running show would itself block the press.
        hud->ShowAttackButton(true, false);
        hud->ActivateAttackButton(true);
        hud->SetInteractableAttackButton(true);
    }
    // One entry for each bomb in row order. A freshly built bomb has no last trigger and reads
    // "idle"; after the first of three shots the list is shot, idle, idle.
    std::vector<std::string> BombStates() const {
        std::vector<std::string> states;
        for (game::UiAmmoBombItem *bomb : view->collectionAmmoBombItem->GetItems())
            states.push_back(bomb->animator->LastTrigger().empty() ? "idle" : bomb->animator->LastTrigger());
        return states;
    }

    game::UiBallistaView *view = nullptr;
    game::UiBallistaViewPresenter *hud = nullptr;
    int attacks = 0;
};

TEST_F(BallistaHud, StartsHiddenAndAReadyButtonPassesItsPress) {
    EXPECT_FALSE(view->IsShow());
    Ready();
    view->buttonAttack->Click();
    EXPECT_EQ(attacks, 1);
}

// Each row breaks one condition and keeps the other two, so a failure points at a single guard.
struct PressRow {
    const char *name;
    bool active;
    bool interactable;
    bool duringShow;
};
// GoogleTest finds this overload through the parameter's namespace and prints the row's name in
// place of its raw bytes.
void PrintTo(const PressRow &row, std::ostream *out) {
    *out << row.name;
}

// A class of its own keeps the plain tests of `BallistaHud` free of a parameter.
class BallistaPress : public BallistaHud, public ::testing::WithParamInterface<PressRow> {};

TEST_P(BallistaPress, IsNotPassedOn) {
    const PressRow &row = GetParam();
    Ready();
    hud->ActivateAttackButton(row.active);
    hud->SetInteractableAttackButton(row.interactable);
    if (row.duringShow) {
        // Showing a shown button does nothing, so it is hidden at once first. The animated show
        // then really starts, and one frame leaves it unfinished.
        hud->ShowAttackButton(false, false);
        hud->ShowAttackButton(true, true);
        Frame();
    }
    view->buttonAttack->Click();
    EXPECT_EQ(attacks, 0);
    if (row.duringShow) {
        // One second outlasts the show. The count then goes from 0 to 1, not 2, so the blocked
        // press was dropped and not kept for later.
        Seconds(1.0f);
        view->buttonAttack->Click();
        EXPECT_EQ(attacks, 1) << "passed again once the show has ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Guards, BallistaPress,
                         ::testing::Values(PressRow{"Inactive", false, true, false},
                                           PressRow{"NotInteractable", true, false, false},
                                           PressRow{"DuringTheShowAnimation", true, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// In each row of the table the end state equals `value`; the rows differ in the starting state and
// in whether a fade is used.
struct ShowRow {
    const char *name;
    bool shownBefore;
    bool value;
    bool useAnimation;
    bool shownAfter;
};
void PrintTo(const ShowRow &row, std::ostream *out) {
    *out << row.name;
}

class BallistaShow : public BallistaHud, public ::testing::WithParamInterface<ShowRow> {};

TEST_P(BallistaShow, EndsWithTheButtonAsExpected) {
    const ShowRow &row = GetParam();
    hud->ShowPanel();
    // Set on the object directly, so the starting state leaves no animation of the presenter
    // running.
    view->buttonAttack->GameObject().SetActive(row.shownBefore);
    hud->ShowAttackButton(row.value, row.useAnimation);
    Seconds(1.0f);
    EXPECT_EQ(hud->IsAttackButtonShow(), row.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(Combinations, BallistaShow,
                         ::testing::Values(ShowRow{"ShowHidden", false, true, false, true},
                                           ShowRow{"ShowHiddenWithFade", false, true, true, true},
                                           ShowRow{"HideShown", true, false, false, false},
                                           ShowRow{"HideShownWithFade", true, false, true, false},
                                           ShowRow{"ShowShownDoesNothing", true, true, true, true},
                                           ShowRow{"HideHiddenDoesNothing", false, false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BallistaHud, ARunningShowIgnoresCallsAndARunningHideBlocksNothing) {
    hud->ShowPanel();
    hud->ShowAttackButton(true, true);
    // The show began one line earlier and is still running, so this hide has no effect, not even
    // later.
    hud->ShowAttackButton(false, false);
    EXPECT_TRUE(hud->IsAttackButtonShow()) << "ignored while the show runs";
    Seconds(1.0f);
    hud->ShowAttackButton(false, true);
    Frame();
    // The animated hide is one frame old here. No time passes before the check, so the button can
    // be off only through this immediate call.
    hud->ShowAttackButton(false, false);
    EXPECT_FALSE(hud->IsAttackButtonShow()) << "a running hide does not block a new call";
}

TEST_F(BallistaHud, TheLabelTurnsGreyWhileNotInteractable) {
    Ready();
    const engine::Color start = view->textButtonAttack->color;
    hud->SetInteractableAttackButton(false);
    EXPECT_FALSE(hud->IsAttackButtonInteractable());
    // Despite its name, `colorTextInteractable` is the colour the label takes while the button is
    // not interactable.
    EXPECT_EQ(view->textButtonAttack->color, view->colorTextInteractable);
    // With two equal colours the checks around this one would pass without any change of the
    // label.
    EXPECT_NE(view->colorTextInteractable, start);
    hud->SetInteractableAttackButton(true);
    EXPECT_EQ(view->textButtonAttack->color, start);
}

TEST_F(BallistaHud, HidingThePanelRequestsItsInterstitialAlsoWhenHidden) {
    hud->ShowPanel();
    hud->HidePanel();
    // The panel is already hidden, yet this call adds the second entry to the requests.
    hud->HidePanel();
    EXPECT_FALSE(view->IsShow());
    EXPECT_EQ(interstitials,
              (std::vector<std::string>{"ad_interstitial_ui_ballista_close", "ad_interstitial_ui_ballista_close"}));
}

TEST_F(BallistaHud, TheBombRowIsRebuiltForEachCountAndEmptyForZero) {
    // Switched off first, so the later check proves that setting the storage turns the root on,
    // even when the count is zero.
    view->ammoRoot->SetActive(false);
    hud->SetBulletStorage(3);
    hud->SetBulletStorage(0);
    EXPECT_TRUE(view->ammoRoot->ActiveSelf());
    EXPECT_TRUE(view->collectionAmmoBombItem->GetItems().empty());
    hud->SetBulletStorage(2);
    EXPECT_EQ(view->collectionAmmoBombItem->GetItems().size(), 2u);
}

TEST_F(BallistaHud, EachShotPlaysTheNextBombFromTheFirstAndAnIndexOutsideTheRowDoesNothing) {
    hud->ShowPanel();
    hud->SetBulletStorage(3);
    // The index is the number of bombs left before the shot: with three bombs, 3 lands on slot 3 -
    // 3 = 0, the first.
    hud->RemoveFromBulletStorage(3);
    EXPECT_EQ(BombStates(), (std::vector<std::string>{"shot", "idle", "idle"}));
    hud->RemoveFromBulletStorage(2);
    hud->RemoveFromBulletStorage(1);
    EXPECT_EQ(BombStates(), (std::vector<std::string>{"shot", "shot", "shot"}));

    // Setting the storage builds new items, so the three bombs already shot read "idle" again.
    hud->SetBulletStorage(3);
    // Index 0 would mean slot 3 and index 4 slot -1, both outside 0 to 2. Each call leaves the row
    // alone and logs one warning.
    hud->RemoveFromBulletStorage(0);
    hud->RemoveFromBulletStorage(4);
    EXPECT_EQ(BombStates(), (std::vector<std::string>{"idle", "idle", "idle"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("[UiBallistaViewPresenter] no bomb for index 4 of 3"));
}

} // namespace
} // namespace battle_screens_test
