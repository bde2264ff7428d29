// The battle start panel: the button a zone offers, the battle start's
// release order on the main level and on an island, the start flag's
// timing across leaving and returning, the ballista's attack, and the trip
// that only counts once the map's attack is chosen.

#include "game/screens/battle/BattleScreensFixture.h"

#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/core/save/GameDataVo.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace battle_screens_test {
namespace {

// Enters a start zone, presses the panel's buttons and compares the order of effects in one
// journal. The fixture wires zone and panel together and adds a line for zone use, panel hide,
// battle start and travel start, while the base fixture's doubles add releases and ads to the same
// list. The start flag is read through `HasActivate`, and its timing depends on which close
// scheduled the clear. Tests move time explicitly, because the panel fades out and the flag clears
// after a delay.
class BattleStartPanel : public BattleScreensFixture {
protected:
    BattleStartPanel() {
        presenter = &StartBattlePanel(view);
        engine::SceneObject &zoneObject = scenes->CreateObject("StartZone");
        zone = &zoneObject.AddComponent<game::StartBattleTriggerZone>();
        zone->Construct(presenter);
        subscriptions.push_back(zone->OnActivate().Subscribe([this] { journal.push_back("zone used"); }));
        subscriptions.push_back(presenter->OnHide().Subscribe([this](auto *) { journal.push_back("panel hidden"); }));
        subscriptions.push_back(presenter->OnBattleActivate().Subscribe([this] {
            // The flag is read inside the callback, which records its value at the moment of the
            // announcement and not after the click.
            journal.push_back(std::string("battle start, flag ") + (presenter->HasActivate() ? "set" : "clear"));
        }));
        subscriptions.push_back(presenter->OnTravelActivate().Subscribe([this] { journal.push_back("travel start"); }));
    }
    void Enter(bool isTravel) {
        // The kind is set before activation because the panel picks its button while it opens.
        zone->isZoneTravel = isTravel;
        zone->ActivateTriggerZone();
    }
    static bool Shown(const engine::ObjectRef<engine::Button> &button) { return button->GameObject().ActiveSelf(); }

    game::UiBattleActivateView *view = nullptr;
    game::UiBattleActivateViewPresenter *presenter = nullptr;
    game::StartBattleTriggerZone *zone = nullptr;
};

TEST_F(BattleStartPanel, AZoneShowsOnlyTheButtonOfItsKind) {
    struct Row {
        bool isTravel;
        bool battleShown;
        bool travelShown;
    } rows[] = {{true, false, true}, {false, true, false}};
    for (const Row &row : rows) {
        Enter(row.isTravel);
        EXPECT_TRUE(view->IsShow());
        EXPECT_EQ(Shown(view->buttonBattleActivateBattle), row.battleShown) << "travel zone: " << row.isTravel;
        EXPECT_EQ(Shown(view->buttonBattleActivateTravel), row.travelShown) << "travel zone: " << row.isTravel;
        zone->DeactivateTriggerZone();
        // Waits out the fade, so the next row starts from a hidden panel.
        Seconds(0.5f);
        EXPECT_FALSE(view->IsShow());
    }
}

TEST_F(BattleStartPanel, AMainLevelStartReleasesEverySquadInOrderSkippingLevelZeroThenClosesAndAnnounces) {
    // Arguments are name, level and radius. "Barracks" at level 1 is released with r2, while
    // "Unbuilt" at level 0 is skipped.
    ProduceZone("Barracks", 1, 2.0f);
    ProduceZone("Unbuilt", 0, 9.0f);
    // An advanced barracks uses the row below its level: level 2 takes row 1, whose radius is 4.
    // "Shut" at level 0 is skipped.
    Advanced("Camp", 2, {3.0f, 4.0f});
    Advanced("Shut", 0, {8.0f});
    Enter(false);
    view->buttonBattleActivateBattle->Click();
    // The whole release comes before the zone is used and the ad is requested. Listeners of the
    // battle start still see a clear flag; it is set by the time the click returns.
    EXPECT_EQ(journal, (Journal{"free soldiers", "enemies", "squad Barracks layout r2", "squad Camp row 1 r4",
                                "zone used", "ad ad_interstitial_attack", "battle start, flag clear"}));
    EXPECT_TRUE(presenter->HasActivate());
    Seconds(0.5f);
    EXPECT_EQ(journal.back(), "panel hidden") << "the close fades out";
    EXPECT_FALSE(zone->CanActivate()) << "the zone rests after a start";
}

TEST_F(BattleStartPanel, OnAnIslandAnAdvancedBarracksIsReleasedByItsTransferEntryOnly) {
    sceneController.isTravelLevel = true;
    Advanced("Camp", 1, {3.0f, 5.0f, 7.0f});
    Advanced("Tower", 1, {6.0f});
    auto entry = std::make_shared<game::ArmyTransferVo>();
    entry->BuildingId = "Camp";
    // The index picks row 2 of 3, 5, 7 and so r7. By the main level's rule, level 1 would have
    // given row 0 with r3.
    entry->SquadIndex = 2;
    gameData->ArmyTransfer->push_back(entry);
    Enter(false);
    view->buttonBattleActivateBattle->Click();
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 3),
              (Journal{"free soldiers", "enemies", "squad Camp row 2 r7"}))
        << "the entry's row and that row's radius; the tower without an entry stays";
    // The zone follows directly after Camp's squad, so no line for Tower stands between them.
    EXPECT_EQ(journal[3], "zone used");
}

TEST_F(BattleStartPanel, TheStartFlagHoldsForThreeSecondsAfterItsOwnCloseAlsoAfterLeavingAndReturning) {
    // Two closes compete here. If the first one's clear survived, the flag would be gone at the
    // check at 4 s; the clear of the start's own close is due at about 5 s, before the check at 6
    // s.
    Enter(false);
    zone->DeactivateTriggerZone(); // leaves at 0 s: a clear would be due at 3 s
    Seconds(1.0f);
    Enter(false); // returns at 1 s
    Seconds(1.0f);
    view->buttonBattleActivateBattle->Click(); // starts at 2 s
    Seconds(2.0f);
    EXPECT_TRUE(presenter->HasActivate()) << "2 s after the start, past the first close's 3 s";
    Seconds(2.0f);
    EXPECT_FALSE(presenter->HasActivate()) << "4 s after the start";
}

TEST_F(BattleStartPanel, TheFlagClearsOnUnscaledTimeAndANewOpenClearsItAtOnce) {
    Enter(false);
    view->buttonBattleActivateBattle->Click();
    // Game time stands still from here, so 3.5 s of real time are all that can clear the flag.
    time.SetTimeScale(0.0f);
    Seconds(3.5f);
    EXPECT_FALSE(presenter->HasActivate()) << "a paused game still clears the flag";
    time.SetTimeScale(1.0f);
    Seconds(3.0f); // the zone is usable again
    Enter(false);
    view->buttonBattleActivateBattle->Click();
    // No time passes after the start, so the flag is cleared by this entry and not by the
    // three-second delay.
    Enter(false);
    EXPECT_FALSE(presenter->HasActivate());
}

TEST_F(BattleStartPanel, ABallistaAttackClosesTheShownPanelAndLeavesAHiddenOneAlone) {
    // Sends the ballista's attack straight through the double's subject, first with the panel
    // hidden and later with it shown.
    ballista.attackStart.OnNext(engine::Unit{});
    EXPECT_TRUE(journal.empty()) << "nothing to close";
    Enter(false);
    ballista.attackStart.OnNext(engine::Unit{});
    Seconds(0.5f);
    EXPECT_FALSE(view->IsShow());
    // The close alone is recorded: an attack by ballista neither uses the zone nor announces a
    // battle start.
    EXPECT_EQ(journal, (Journal{"panel hidden"}));
}

TEST_F(BattleStartPanel, TheTravelButtonOpensTheMapAndTheTripStartsOnlyWithTheMapsAttack) {
    Enter(true);
    view->buttonBattleActivateTravel->Click();
    EXPECT_TRUE(mapView->IsShow());
    Seconds(0.5f);
    EXPECT_EQ(journal, (Journal{"zone used", "panel hidden"}));
    // Choosing travel closes the panel but leaves the flag clear, since the player can still back
    // out of the map.
    EXPECT_FALSE(presenter->HasActivate());
    panelView->buttonBattleActivateMap->Click();
    EXPECT_EQ(journal.back(), "travel start");
    EXPECT_TRUE(presenter->HasActivate());
}

} // namespace
} // namespace battle_screens_test
