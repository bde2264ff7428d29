// The battle-start step driven through the real battle start panel and the
// real islands map panel on their shipped views: the buttons a player
// presses, the map's show and hide.

#include "game/guidance/tutorial/TsBattleSteps.h"

#include "TutorialDoubles.h"
#include "game/screens/battle/BattleScreensFixture.h"

#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace battle_screens_test {
namespace {

// The zones and the step under test are all constructed with the same presenter, so a press at
// either zone reaches the step, and isTravel alone decides which of the two it accepts.
class TsBattleActivateTest : public BattleScreensFixture {
protected:
    TsBattleActivateTest() {
        presenter = &StartBattlePanel(view);
        field = &Zone("Field", false);
        harbour = &Zone("Harbour", true);
        flag = &scenes->CreateObject("Battle flag");
    }
    game::StartBattleTriggerZone &Zone(const std::string &name, bool isTravel) {
        auto &zone = scenes->CreateObject(name).AddComponent<game::StartBattleTriggerZone>();
        zone.Construct(presenter);
        zone.isZoneTravel = isTravel;
        return zone;
    }
    // The marker target and isTravel are set before Construct. The step's name matters as well,
    // since it ends the warning about a missing target.
    game::TsBattleActivate &Make(bool isTravel) {
        auto &step = kit.Kind<game::TsBattleActivate>(isTravel ? "Sail" : "Attack");
        // The base hides its caption on the same map the kind watches.
        step.SetScreens(kit.hints, &kit.charUpgrade, *panel, kit.texts, &kit.console);
        step.targetIndicator = &flag->GetTransform();
        step.isTravel = isTravel;
        step.Construct(kit.markers, *presenter, *panel);
        return step;
    }
    void Run(game::TutorialStep &step) {
        step.Activate();
        Frame();
    }
    // The leader stands in the zone and presses its panel's button.
    void Press(game::StartBattleTriggerZone &zone) {
        zone.ActivateTriggerZone();
        (zone.isZoneTravel ? view->buttonBattleActivateTravel : view->buttonBattleActivateBattle)->Click();
    }
    // IsLive stays true for a marker that is merely hidden, so the second half asks whether its
    // object is active. The short circuit also keeps back() off an empty list. The answer is about
    // the newest marker, so the flag's marker must be the last one made.
    bool MarkerShown() const {
        return kit.markers.IsLive("Battle flag") && kit.markers.made.back()->GameObject().ActiveInHierarchy();
    }

    // Press clicks through this pointer, so the StartBattlePanel(view) call in the constructor has
    // to have filled it.
    game::UiBattleActivateView *view = nullptr;
    game::UiBattleActivateViewPresenter *presenter = nullptr;
    game::StartBattleTriggerZone *field = nullptr;
    game::StartBattleTriggerZone *harbour = nullptr;
    engine::SceneObject *flag = nullptr;
    tutorial_test::StepKit kit{*scenes, engine::TweenRunner::Main(), journal};
};

TEST_F(TsBattleActivateTest, TheBattleStepHidesItsMarkerWhileTheMapIsOpenAndCompletesOnTheBattleButton) {
    auto &step = Make(false);
    Run(step);
    EXPECT_TRUE(MarkerShown());
    panel->Open();
    // Opening the map deactivates the marker without removing it, so closing the map can bring the
    // same one back.
    EXPECT_TRUE(kit.markers.IsLive("Battle flag"));
    EXPECT_FALSE(MarkerShown()) << "hidden under the open map";
    panel->Close();
    EXPECT_TRUE(MarkerShown());
    Press(*harbour);
    panelView->buttonBattleActivateMap->Click();
    ASSERT_TRUE(presenter->HasActivate()) << "the trip started";
    EXPECT_FALSE(step.IsComplete()) << "a trip is not the battle";
    // A start stays readable for 3 s after the panel closes. Waiting 4 s clears the trip, so the
    // completion below can only come from the battle button.
    Seconds(4.0f);
    panel->Close();
    Press(*field);
    EXPECT_TRUE(step.IsComplete());
    Frame();
    EXPECT_EQ(kit.LiveMarkers(), 0u);
}

TEST_F(TsBattleActivateTest, TheTravelStepCompletesOnlyWhenTheMapsAttackStartsTheTrip) {
    auto &step = Make(true);
    Run(step);
    Press(*field);
    EXPECT_FALSE(step.IsComplete()) << "a battle is not the trip";
    Seconds(4.0f);
    Press(*harbour);
    EXPECT_FALSE(MarkerShown()) << "the travel button opened the map";
    EXPECT_FALSE(step.IsComplete());
    // The travel button only opened the map. The trip itself starts with this click, which is why
    // the step was still waiting one line earlier.
    panelView->buttonBattleActivateMap->Click();
    EXPECT_TRUE(step.IsComplete());
}

TEST_F(TsBattleActivateTest, AStartStillReadableCompletesAtOnceAndAnOldOneDoesNot) {
    Press(*field);
    // The step is made after the press, so it hears no new start and completes from the one the
    // presenter still holds. No marker is made on that path.
    auto &early = Make(false);
    Run(early);
    EXPECT_TRUE(early.IsComplete()) << "the panel was used just now";
    EXPECT_TRUE(kit.markers.made.empty());
    Seconds(4.0f);
    // Clearing the flag lets the same step run a second time. By now 4 s have passed, more than
    // the 3 s a start lasts, so it waits and shows its marker.
    early.SetIsComplete(false);
    Run(early);
    EXPECT_FALSE(early.IsComplete()) << "the start was cleared 3 s after the panel closed";
    EXPECT_TRUE(MarkerShown());
}

TEST_F(TsBattleActivateTest, WithoutAMarkerTargetItWarnsAndWaits) {
    auto &step = Make(false);
    // The target is taken away after Make has constructed the step, so the missing target is met
    // at activation.
    step.targetIndicator = nullptr;
    Run(step);
    EXPECT_TRUE(log.Contains("problem in targetIndicator is null Attack"));
    // This press completes a properly set up battle step. Here it changes nothing, and the step
    // stays active.
    Press(*field);
    EXPECT_FALSE(step.IsComplete()) << "nothing was set up";
    EXPECT_TRUE(step.IsActive());
}

} // namespace
} // namespace battle_screens_test
