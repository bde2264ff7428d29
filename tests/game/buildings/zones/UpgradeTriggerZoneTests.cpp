// Upgrade zones: when they show, what they show, and the payment piece by
// flying piece into a drop zone, with the saves, the stop and the completion.

#include "PaymentZoneFixture.h"

#include "game/buildings/components/OcProductionAdvancedCharacter.h"

#include <algorithm>
#include <ostream>

namespace payment_test {
namespace {

using game::EUpgradeTrigger;

class UpgradeZones : public PaymentZoneFixture {
protected:
    // A level-1 drop zone whose step to level 2 costs `price` Gold.
    Site &GoldZone(const std::string &name, glm::vec3 at, int32_t price) {
        Site &site = UpgradeSite(name, at, 1);
        // A row is keyed by the level it starts from, so row 1 holds the price of reaching level
        // 2.
        Step(site, 1, {Price(*gold, price)});
        return site;
    }
};

TEST_F(UpgradeZones, SevenGoldIntoATenGoldZoneThenFiveMoreComplete) {
    Site &tower = GoldZone("Tower", {0, 0, 0}, 10);
    Start();
    Give(*gold, 7);
    ASSERT_TRUE(tower.IsZoneShown());
    EXPECT_EQ(tower.Shown("Gold"), "10");

    StandIn(tower);
    Run(2.0f);
    // The batch is the smaller of the balance and the amount due: min(7, 10) gives seven pieces of
    // one Gold each.
    ASSERT_EQ(launches.size(), 7u) << "one piece per unit the leader holds";
    // Pieces leave 0.1 seconds apart, but a launch can only fall on a frame, so a gap may be off
    // by one frame; the extra 1% absorbs rounding.
    for (size_t i = 1; i < launches.size(); ++i)
        EXPECT_NEAR(launches[i] - launches[i - 1], 0.1, kFrame * 1.01) << "piece " << i;
    EXPECT_EQ(Balance("Gold"), 0);
    EXPECT_EQ(tower.Shown("Gold"), "3");
    EXPECT_EQ(tower.Counter("Gold")->AccumulatedProgressAmount, 7);
    EXPECT_EQ(Saved(tower, "Gold"), 7);
    EXPECT_GE(Count("save"), 7u) << "every arrival saves";
    EXPECT_EQ(Count("start upgrade Tower"), 0u);

    Give(*gold, 5);
    // The launches list is not cleared, so the later count of 10 is the first seven plus three.
    // Leaving and entering again gives the new Gold a fresh activation to be paid on.
    Leave();
    journal.clear();
    StandIn(tower);
    Run(2.0f);
    EXPECT_EQ(launches.size(), 10u) << "only the three still due fly";
    EXPECT_EQ(Balance("Gold"), 2);
    EXPECT_EQ(Count("start upgrade Tower"), 1u);
    EXPECT_FALSE(HasSaved(tower)) << "the entry goes with the completion";
    EXPECT_TRUE(tower.canvas->Currencies.empty()) << "the counters are removed";
}

TEST_F(UpgradeZones, EveryArrivalSavesTheRunningAmountBeforeTheSaveRequest) {
    Site &tower = GoldZone("Tower", {0, 0, 0}, 10);
    Start();
    Give(*gold, 3);
    std::vector<int32_t> savedAtRequest;
    // Reads the stored amount at the moment of each save request, which shows whether the zone
    // wrote its progress before asking for the save.
    bus.GetStream<game::SignalSaveGame>()
        .Subscribe([&] { savedAtRequest.push_back(Saved(tower, "Gold")); })
        .AddTo(signalTaps);
    StandIn(tower);
    Run(1.0f);
    // The currency service saves the balance too; the zone's own request follows its store.
    std::vector<int32_t> stored;
    // Drops readings with nothing stored and repeats of the same amount, so a run of 0, 1, 1, 2, 3
    // becomes 1, 2, 3. If the request went out ahead of the store, the readings would lag and the
    // 3 would be missing.
    for (int32_t amount : savedAtRequest) {
        if (amount > 0 && (stored.empty() || stored.back() != amount))
            stored.push_back(amount);
    }
    EXPECT_EQ(stored, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(UpgradeZones, WalkingOutStopsLaunchesWhileFlyingPiecesStillPayAndCanComplete) {
    lootData.lootDropOnSpendData.durationFlyToTarget = 0.35f; // several pieces in the air at once
    Site &tower = GoldZone("Tower", {0, 0, 0}, 5);
    Start();
    Give(*gold, 20);
    StandIn(tower);
    Run(0.45f); // all five launched, none landed
    ASSERT_EQ(launches.size(), 5u);
    // He leaves with the whole price launched but not yet fully paid, so the completion has to
    // come from a landing and not from his standing there.
    Leave();
    Run(2.0f);
    EXPECT_EQ(launches.size(), 5u);
    EXPECT_EQ(Balance("Gold"), 15) << "the pieces in the air were spent";
    EXPECT_EQ(Count("start upgrade Tower"), 1u) << "the last piece completes the upgrade after he left";

    // A longer price: walking out after a few pieces stops the rest.
    Site &wall = GoldZone("Wall", {10, 0, 0}, 10);
    Start();
    launches.clear();
    // He still holds 15 Gold against a price of 10, so only his leaving can cut this batch short.
    StandIn(wall);
    Run(0.15f);
    const size_t launched = launches.size();
    Leave();
    Run(2.0f);
    EXPECT_EQ(launches.size(), launched) << "no piece launches after he left";
    EXPECT_EQ(Saved(wall, "Gold"), static_cast<int32_t>(launched));
    EXPECT_EQ(Count("start upgrade Wall"), 0u);
}

// One visibility case. The price column is compared only when the zone is expected to show, so it
// has no effect in rows with a hidden zone.
struct VisibilityRow {
    const char *name;
    EUpgradeTrigger type;
    int32_t level;
    bool requirementsMet;
    bool zoneShown;
    bool priceShown;

    // GoogleTest finds this through argument-dependent lookup, so a failing row prints its name
    // instead of raw bytes.
    friend void PrintTo(const VisibilityRow &row, std::ostream *out) { *out << row.name; }
};

class UpgradeZoneVisibility : public UpgradeZones, public ::testing::WithParamInterface<VisibilityRow> {};

TEST_P(UpgradeZoneVisibility, FollowsLevelRowsAndRequirements) {
    const VisibilityRow &row = GetParam();
    Site &site = UpgradeSite("Farm", {0, 0, 0}, row.level, row.type);
    // Rows exist for levels 1 and 2 only, which makes level 3 the maximum: no row starts from it.
    for (int32_t level = 1; level < 3; ++level)
        Step(site, level, {Price(*gold, 4)});
    upgrades.requirementsMet = row.requirementsMet;
    Start();
    EXPECT_EQ(site.IsZoneShown(), row.zoneShown);
    if (row.zoneShown) {
        EXPECT_EQ(site.IsPriceShown(), row.priceShown);
    }
}

// The two trigger types differ on unmet requirements: a drop zone hides, while a panel zone stays
// and loses only its price. At the maximum level both kinds hide.
INSTANTIATE_TEST_SUITE_P(
    Rows, UpgradeZoneVisibility,
    ::testing::Values(VisibilityRow{"drop zone with a next level", EUpgradeTrigger::DropZone, 1, true, true, true},
                      VisibilityRow{"not built", EUpgradeTrigger::DropZone, 0, true, false, false},
                      VisibilityRow{"at the maximum level", EUpgradeTrigger::DropZone, 3, true, false, false},
                      VisibilityRow{"panel zone at the maximum level", EUpgradeTrigger::Default, 3, true, false, false},
                      VisibilityRow{"drop zone with unmet requirements", EUpgradeTrigger::DropZone, 1, false, false,
                                    false},
                      VisibilityRow{"panel zone with unmet requirements shows without a price",
                                    EUpgradeTrigger::Default, 1, false, true, false},
                      VisibilityRow{"panel zone", EUpgradeTrigger::Default, 2, true, true, true}));

TEST_F(UpgradeZones, ARowWithoutPricesCompletesOnTheFirstActivation) {
    Site &shed = UpgradeSite("Shed", {0, 0, 0}, 1);
    Step(shed, 1, {});
    Start();
    // No Run follows, so the upgrade has to start with the activation itself; with nothing to pay
    // there is no landing to trigger it.
    StandIn(shed);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(Count("start upgrade Shed"), 1u);
}

TEST_F(UpgradeZones, ARestoreShowsTheRemainingAmountsAndAnnouncesNothing) {
    Site &tower = UpgradeSite("Tower", {0, 0, 0}, 1);
    Step(tower, 1, {Price(*gold, 10), Price(*wood, 6)});
    Inject();
    upgradeSystem->SetAccumulatedProgressAmount(*tower.Entity(), 4, "Gold");
    tower.zone->GameObject().SetActive(false); // the zone shows during the restore
    // The second field marks the level-up as part of a restore: the zone is shown but not
    // announced, unlike the same signal with false below.
    bus.Fire(game::SignalBuildingLevelUp{tower.view, true});
    upgradeSystem->Execute();
    EXPECT_TRUE(tower.IsZoneShown());
    // Gold has 4 of 10 paid and so shows 6; Wood has no saved amount and shows its full 6.
    EXPECT_EQ(tower.Shown("Gold"), "6");
    EXPECT_EQ(tower.Shown("Wood"), "6");
    EXPECT_EQ(Count("upgrade available Tower"), 0u);

    // Outside a restore, a zone that appears with a level-up is announced.
    tower.zone->GameObject().SetActive(false);
    bus.Fire(game::SignalBuildingLevelUp{tower.view, false});
    EXPECT_EQ(Count("upgrade available Tower"), 1u);
}

TEST_F(UpgradeZones, ARestoredAmountCoveringThePriceCompletesOnlyAtTheSecondActivation) {
    Site &tower = GoldZone("Tower", {0, 0, 0}, 5);
    Inject();
    upgradeSystem->SetAccumulatedProgressAmount(*tower.Entity(), 8, "Gold"); // the price was lowered since
    upgradeSystem->Execute();
    Give(*gold, 10);
    StandIn(tower);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(Count("start upgrade Tower"), 0u) << "the first activation only sets the maxima";
    // A second activation needs an exit first. With the maxima set by the first visit, the 8 paid
    // against a price of 5 now counts as complete.
    Leave();
    StandIn(tower);
    EXPECT_EQ(Count("start upgrade Tower"), 1u);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(Balance("Gold"), 10);
}

TEST_F(UpgradeZones, ANegativeSavedAmountIsRestoredAsNothingPaid) {
    Site &tower = GoldZone("Tower", {0, 0, 0}, 10);
    Inject();
    engine::LogCapture log;
    upgradeSystem->SetAccumulatedProgressAmount(*tower.Entity(), -40, "Gold");
    upgradeSystem->Execute();
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.Lines().front().text.find("guid-Tower"), std::string::npos) << log.Lines().front().text;
    EXPECT_NE(log.Lines().front().text.find("Gold"), std::string::npos) << log.Lines().front().text;
    // Taken as it is, -40 would give 10 - (-40) = 50 due; treated as nothing paid, it leaves the
    // plain price of 10.
    EXPECT_EQ(tower.Counter("Gold")->Remaining(), 10) << "never above the price";
    EXPECT_EQ(tower.Shown("Gold"), "10");
    Give(*gold, 10);
    StandIn(tower);
    Run(2.0f);
    EXPECT_EQ(launches.size(), 10u);
    EXPECT_EQ(Count("start upgrade Tower"), 1u);
}

TEST_F(UpgradeZones, AZoneWithoutABuildCanvasShowsNoPriceAndTakesNoPayment) {
    Site &tower = GoldZone("Tower", {0, 0, 0}, 10);
    // A base canvas on the same object takes the place of the build canvas that holds the
    // counters. The swap comes before Start so that the first price setup meets it.
    auto &plain = tower.canvas->GameObject().AddComponent<game::CanvasTriggerZone>();
    tower.zone->canvasTriggerZone = &plain;
    engine::LogCapture log;
    Start();
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.Lines().front().text.find("Tower"), std::string::npos) << log.Lines().front().text;
    EXPECT_TRUE(tower.canvas->Currencies.empty());
    Give(*gold, 10);
    StandIn(tower);
    Run(1.0f);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(Balance("Gold"), 10);
    EXPECT_EQ(Count("start upgrade Tower"), 0u);
}

TEST_F(UpgradeZones, ABatchEndingAfterTheLeaderMovedOnPaysOnlyTheZoneHeStandsIn) {
    lootData.lootDropOnSpendData.durationFlyToTarget = 0.6f;
    Site &left = GoldZone("Left", {0, 0, 0}, 10);
    Site &right = GoldZone("Right", {6, 0, 0}, 10);
    Start();
    Give(*gold, 4);
    StandIn(left);
    Run(0.4f); // all four launched, none landed yet
    ASSERT_EQ(launches.size(), 4u);
    Give(*gold, 14); // a reward arrives while they fly
    StandIn(right);
    Run(3.0f);
    // Left still had 6 of 10 due and Gold was at hand, so a follow-up batch started at its last
    // landing would push this above 4.
    EXPECT_EQ(Saved(left, "Gold"), 4) << "the batch that ended after he left started nothing more";
    EXPECT_EQ(Count("start upgrade Right"), 1u);
    EXPECT_EQ(Balance("Gold"), 0);
}

TEST_F(UpgradeZones, PiecesStillFlyingFromAZoneJustLeftNeverTakeTheBalanceBelowZero) {
    lootData.lootDropOnSpendData.durationFlyToTarget = 0.6f;
    Site &left = GoldZone("Left", {0, 0, 0}, 10);
    Site &right = GoldZone("Right", {6, 0, 0}, 10);
    Start();
    Give(*gold, 6);
    StandIn(left);
    Run(0.25f); // some of six launched, none landed
    const int32_t fromLeft = static_cast<int32_t>(launches.size());
    ASSERT_GT(fromLeft, 0);
    // If three pieces are out, for example, Right still sizes its batch at the full 6, and nine
    // pieces compete for 6 Gold. Left's three land first, Right is paid 3, and its other three pay
    // nothing.
    StandIn(right); // sized at the balance of 6: nothing in the air is subtracted
    int32_t lowest = Balance("Gold");
    // The balance is read after every tick, since a dip below zero in between could be gone again
    // by the end.
    for (int i = 0; i < 180; ++i) {
        Tick();
        lowest = std::min(lowest, Balance("Gold"));
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(Saved(left, "Gold"), fromLeft);
    EXPECT_EQ(Saved(right, "Gold"), 6 - fromLeft) << "the pieces the balance no longer covered paid nothing";
    EXPECT_EQ(*gameData->Currencies->Find("Gold"), 0) << "saved so";
}

TEST_F(UpgradeZones, PanelsOpenAndCloseByZoneKind) {
    Site &mill = UpgradeSite("Mill", {0, 0, 0}, 1, EUpgradeTrigger::Default);
    Step(mill, 1, {Price(*gold, 4)});
    Site &barracks = UpgradeSite("Barracks", {6, 0, 0}, 1, EUpgradeTrigger::DropZone);
    Step(barracks, 1, {Price(*gold, 4)});
    // This component makes the barracks open its own panel although the trigger type is DropZone,
    // so the type alone does not decide what a zone does.
    barracks.object->AddComponent<game::OcProductionAdvancedCharacter>();
    Start();
    Give(*gold, 10);
    StandIn(mill);
    Leave();
    StandIn(barracks);
    Leave();
    EXPECT_EQ(Events(), (Journal{"buttons open Mill", "buttons close", "barracks open Barracks", "barracks close"}));
    EXPECT_TRUE(launches.empty()) << "an advanced barracks never takes a drop payment";

    journal.clear();
    upgrades.requirementsMet = false;
    StandIn(barracks);
    Leave();
    EXPECT_EQ(Events(), (Journal{"barracks open Barracks"})) << "a barracks that cannot upgrade keeps its panel";
}

TEST_F(UpgradeZones, AnUnknownTriggerTypeIsOutOfRange) {
    Site &odd = UpgradeSite("Odd", {0, 0, 0}, 1, static_cast<EUpgradeTrigger>(7));
    Step(odd, 1, {Price(*gold, 4)});
    // Stops short of Start so that the throwing Execute is called inside the expectation.
    Inject();
    EXPECT_THROW(upgradeSystem->Execute(), std::out_of_range);
    EXPECT_THROW(upgradeSystem->CheckShowTriggerZone(*odd.Entity()), std::out_of_range);
}

TEST_F(UpgradeZones, ALevelChangeResetsTheCanvasAndShowsTheNextPrice) {
    Site &tower = UpgradeSite("Tower", {0, 0, 0}, 1);
    // Each level asks for a different currency, so a counter left over from level 1 would stand
    // out as a Gold entry beside the Wood.
    Step(tower, 1, {Price(*gold, 3)});
    Step(tower, 2, {Price(*wood, 8)});
    Start();
    Give(*gold, 3);
    StandIn(tower);
    Run(1.0f);
    ASSERT_EQ(Count("start upgrade Tower"), 1u);
    Leave();
    tower.view->Upgrade(0); // what the upgrade service does
    EXPECT_TRUE(tower.IsZoneShown());
    EXPECT_EQ(tower.Shown("Wood"), "8");
    EXPECT_EQ(tower.Counter("Gold"), nullptr);
    tower.view->Upgrade(0);
    EXPECT_FALSE(tower.IsZoneShown()) << "the maximum level has no zone";
}

} // namespace
} // namespace payment_test
