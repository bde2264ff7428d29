/*
 * Drives the disposal system through a recycler and checks three things apart: what leaves the
 * held resources, what is credited as gold, and what the panel shows meanwhile. The tests lay
 * their converters rows before they start the recycler, then set balances and move the leader
 * between the panel zone, the drop zone and away, with frames run in between. A landing piece
 * spends its resource at once, but the exchange it earns first gathers in the system as pending
 * and is credited in batches. The parameterised cases end play in the gap between those two steps,
 * where earned gold would otherwise be lost.
 */
#include "DisposalFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace disposal_test {
namespace {

// ---- zones and rows ----

TEST_F(DisposalFixture, ZonesShowFromTheFirstLevelOnAndThePanelStartsOff) {
    Row("Wood", 1, 1);
    Recycler &r = StartRecycler(0);
    EXPECT_FALSE(r.panelZone->GameObject().ActiveSelf());
    EXPECT_FALSE(r.dropZone->GameObject().ActiveSelf());
    EXPECT_FALSE(r.panel->GameObject().ActiveSelf());

    // No frame runs after this call, so the zones must be switched by the level change itself and
    // not by a later tick of the system.
    r.site.view->SetLevel(1);
    EXPECT_TRUE(r.panelZone->GameObject().ActiveSelf());
    EXPECT_TRUE(r.dropZone->GameObject().ActiveSelf());
    EXPECT_FALSE(r.panel->GameObject().ActiveSelf()) << "the panel waits for the leader";
}

TEST_F(DisposalFixture, OnlyTheRowsOfExactlyTheCurrentLevelApply) {
    Row("Wood", 2, 1);
    Row("Stone", 3, 2);
    Recycler &r = StartRecycler(3);
    // Both resources are held, so only the row's level can keep Wood out. The total is 5 Stone at
    // 2 each, which makes 10; Wood would have raised it to 20.
    Give(*wood, 10);
    Give(*stone, 5);

    StandInDrop();
    EXPECT_TRUE(r.IsInventoryShown());
    EXPECT_EQ(r.Counter("Wood"), nullptr) << "a level-2 row is not offered at level 3";
    EXPECT_EQ(r.Shown("Stone"), "5");
    EXPECT_EQ(r.Total(), "10");
    Run(3.0f);

    EXPECT_EQ(Balance("Wood"), 10);
    EXPECT_EQ(Balance("Stone"), 0);
    EXPECT_EQ(Credited(), 10);
}

TEST_F(DisposalFixture, ThePanelShowsEmptyWithoutHeldResourcesAndDropsCountersOfResourcesGone) {
    Row("Wood", 1, 1);
    Row("Stone", 1, 2);
    Recycler &r = StartRecycler(1);

    StandByThePanel();
    EXPECT_TRUE(r.IsShown());
    EXPECT_TRUE(r.IsEmptyShown());
    EXPECT_FALSE(r.IsInventoryShown());

    // The panel is filled as it opens, so each new state is checked by leaving, letting the fade
    // finish, and stopping again.
    Leave();
    Run(0.5f);
    EXPECT_FALSE(r.IsShown()) << "it faded out";
    Give(*wood, 4);
    Give(*stone, 3);
    StandByThePanel();
    EXPECT_TRUE(r.IsInventoryShown());
    // 4 Wood at 1 plus 3 Stone at 2 make 10. Once the Stone is gone, the same sum gives 4.
    EXPECT_EQ(r.Total(), "10");
    ASSERT_NE(r.Counter("Stone"), nullptr);

    Leave();
    Run(0.5f);
    Give(*stone, 0);
    StandByThePanel();
    EXPECT_EQ(r.Counter("Stone"), nullptr) << "a resource no longer held loses its counter";
    EXPECT_EQ(r.panel->collectionCurrencyViewIsInventory->Count(), 1);
    EXPECT_EQ(r.Total(), "4");
}

TEST_F(DisposalFixture, AStopDuringTheFadeOutOpensThePanelAgainWithFreshCounts) {
    Row("Wood", 1, 1);
    Recycler &r = StartRecycler(1);
    Give(*wood, 4);
    StandByThePanel();
    // Leaving takes effect while the panel still counts as shown, because the fade-out needs time.
    // The half second run after the new stop is long enough for the old fade to have ended, so a
    // fade that was still alive would show up as a hidden panel.
    Leave();
    ASSERT_TRUE(r.IsShown()) << "the fade-out has begun";
    Give(*wood, 6);
    StandByThePanel();
    Run(0.5f);

    EXPECT_TRUE(r.IsShown()) << "the fade-out was cut short, not finished over the new opening";
    EXPECT_EQ(r.Shown("Wood"), "6");
    EXPECT_EQ(r.Total(), "6");
}

// ---- giving up ----

TEST_F(DisposalFixture, FortyUnitsAtThreeAreAllGivenUpAndCreditedInHalfSecondBatches) {
    Row("Wood", 1, 3);
    Recycler &r = StartRecycler(1);
    Give(*wood, 40);
    StandByThePanel();
    EXPECT_EQ(r.Total(), "120");
    EXPECT_EQ(r.Shown("Wood"), "40");

    // Placed without running frames, so that the loop below sees each frame of the give-up from
    // its first.
    PlaceLeader(kDrop);
    std::vector<double> flushes; // when the pending exchange went out
    int32_t lastPending = 0;
    int32_t lowestBalance = 40;
    for (int frame = 0; frame < 600; ++frame) {
        Tick();
        const int32_t pending = system->PendingExchange("Gold");
        // Pending only grows while pieces land, so a fall from one frame to the next marks a batch
        // being credited. The frame's time is kept to measure the spacing of the batches.
        if (pending < lastPending)
            flushes.push_back(now);
        lastPending = pending;
        lowestBalance = std::min(lowestBalance, Balance("Wood"));
        EXPECT_EQ(pending % 3, 0) << "each landed unit earns three";
    }

    EXPECT_EQ(Balance("Wood"), 0);
    EXPECT_EQ(lowestBalance, 0) << "never below zero";
    EXPECT_EQ(Balance("Gold"), 120);
    EXPECT_EQ(r.Total(), "0") << "the total falls with every landed piece";
    EXPECT_EQ(r.Shown("Wood"), "0");
    ASSERT_GE(flushes.size(), 3u) << "a give-up over two seconds flushes several times";
    for (size_t i = 1; i < flushes.size(); ++i)
        EXPECT_NEAR(flushes[i] - flushes[i - 1], 0.5, 0.011) << "batch " << i;
    EXPECT_FALSE(system->IsSpendingToResourcePanel()) << "an idle tick stopped the timer";
}

TEST_F(DisposalFixture, HeldResourcesStartSpacedByTheLootDelayAndUnheldOnesDoNotCount) {
    Row("Meat", 1, 1); // not held: no start, no spacing
    Row("Wood", 1, 1);
    Row("Stone", 1, 1);
    Recycler &r = StartRecycler(1);
    Give(*wood, 3);
    Give(*stone, 3);

    PlaceLeader(kDrop);
    // Holds the time of the frame in which a counter was first seen with a launched piece; later
    // launches leave it alone. The null check covers a resource that has no counter, as with the
    // unheld Meat.
    std::map<std::string, double> firstLaunch;
    for (int frame = 0; frame < 100; ++frame) {
        Tick();
        for (const char *id : {"Wood", "Meat", "Stone"}) {
            game::UiCurrencyView *counter = r.Counter(id);
            if (counter != nullptr && counter->ActivatedLootAnimationCount > 0 && !firstLaunch.count(id))
                firstLaunch[id] = now;
        }
    }

    ASSERT_TRUE(firstLaunch.count("Wood") && firstLaunch.count("Stone"));
    EXPECT_NEAR(firstLaunch["Stone"] - firstLaunch["Wood"], config.SpawnMultipleLootDelay(), 0.011);
    EXPECT_FALSE(firstLaunch.count("Meat"));
    EXPECT_EQ(Balance("Wood") + Balance("Stone"), 0);
}

TEST_F(DisposalFixture, StoppingAgainDuringAGiveUpStartsNoSecondOne) {
    Row("Wood", 1, 1);
    Recycler &r = StartRecycler(1);
    Give(*wood, 40);
    StandInDrop();
    game::UiCurrencyView &counter = *r.Counter("Wood");
    // Waits for a few launches, so that the second stop falls inside a running give-up with most
    // of the 40 still held.
    while (counter.ActivatedLootAnimationCount < 3)
        Tick();

    // He moves within the zone (it deactivates) and stops while pieces still fly.
    PlaceLeader(kDrop + glm::vec3(0.5f, 0.0f, 0.0f));
    // One tick to see him move, which deactivates the zone, and one to see him stand still, which
    // activates it again. Both flags are asserted, since without a real second activation the test
    // would prove nothing.
    Tick();
    ASSERT_FALSE(r.dropZone->IsActive);
    Tick();
    ASSERT_TRUE(r.dropZone->IsActive);
    const int32_t launched = counter.ActivatedLootAnimationCount;
    ASSERT_LT(counter.CompletedLootAnimationCount, launched) << "pieces are in the air as he stops again";
    Run(4.0f);

    EXPECT_EQ(counter.ActivatedLootAnimationCount, launched) << "no second give-up was started";
    // Wood left and units landed must add up to 40 whatever number had been launched, and at a
    // price of 1 the gold equals the units landed.
    EXPECT_EQ(Balance("Wood") + counter.AccumulatedProgressAmount, 40) << "what landed was spent, nothing more";
    EXPECT_GT(Balance("Wood"), 0);
    EXPECT_EQ(Balance("Gold"), counter.AccumulatedProgressAmount);
}

TEST_F(DisposalFixture, WhatIsGainedWhileStandingWaitsForTheNextStop) {
    Row("Wood", 1, 2);
    Recycler &r = StartRecycler(1);
    Give(*wood, 4);
    StandInDrop();
    Run(3.0f);
    ASSERT_EQ(Balance("Wood"), 0);

    Give(*wood, 5);
    Run(3.0f);
    EXPECT_EQ(Balance("Wood"), 5) << "standing on gives nothing more up";

    StandByThePanel();
    StandInDrop();
    Run(3.0f);
    EXPECT_EQ(Balance("Wood"), 0);
    // Two separate stops: 4 units at 2 make 8, and 5 units at 2 make 10, so 18 in all.
    EXPECT_EQ(Balance("Gold"), 18);
    EXPECT_NE(r.Counter("Wood"), nullptr);
}

TEST_F(DisposalFixture, LeavingTheDropZoneStopsFurtherPiecesAndThePanelKeepsItsTotal) {
    Row("Wood", 1, 3);
    Recycler &r = StartRecycler(1);
    Give(*wood, 40);
    StandInDrop();
    game::UiCurrencyView &counter = *r.Counter("Wood");
    while (counter.ActivatedLootAnimationCount < 4)
        Tick();
    // He leaves the drop zone but stays in the wide panel zone, so launching must stop while the
    // panel stays open.
    StandByThePanel();
    const int32_t launched = counter.ActivatedLootAnimationCount;
    Run(3.0f);

    EXPECT_EQ(counter.ActivatedLootAnimationCount, launched);
    // How many units landed depends on the frames, so the checks are written in terms of it. With
    // 4 landed, Wood is 36, the gold is 12 and the total is 120 - 12 = 108.
    const int32_t given = counter.AccumulatedProgressAmount;
    EXPECT_GT(given, 0);
    EXPECT_LT(given, 40);
    EXPECT_EQ(Balance("Wood"), 40 - given);
    EXPECT_EQ(Balance("Gold"), 3 * given) << "pieces in the air still landed and earned";
    EXPECT_TRUE(r.IsShown());
    EXPECT_EQ(r.panel->CurrentExchangeCount, 120 - 3 * given) << "the total keeps what it showed";
    EXPECT_EQ(r.Total(), std::to_string(120 - 3 * given));
}

TEST_F(DisposalFixture, AnIdleTickStopsTheTimerAndTheNextLandingStartsAnother) {
    Row("Wood", 1, 1);
    Recycler &r = StartRecycler(1);
    Give(*wood, 2);
    StandInDrop();
    Run(0.3f);
    EXPECT_TRUE(system->IsSpendingToResourcePanel());
    // Long enough for two half-second ticks: the first credits the 2 gold, the next finds nothing
    // pending and ends the timer. The second round must start it afresh and bring the gold to 2 +
    // 3 = 5.
    Run(1.2f);
    EXPECT_FALSE(system->IsSpendingToResourcePanel()) << "a tick found nothing pending";
    EXPECT_EQ(Balance("Gold"), 2);

    Give(*wood, 3);
    StandByThePanel();
    StandInDrop();
    Run(0.3f);
    EXPECT_TRUE(system->IsSpendingToResourcePanel());
    Run(1.5f);
    EXPECT_EQ(Balance("Gold"), 5);
    EXPECT_NE(r.Counter("Wood"), nullptr);
}

// ---- exchange waiting for its batch ----

struct EndRow {
    const char *name;
    // Ends play in one particular way. It gets the fixture itself, so a row can reach the system
    // as well as the application's signals.
    std::function<void(DisposalFixture &)> end;
};

// Found by googletest through the namespace of EndRow, so a failing case prints its name instead
// of the raw bytes of the struct.
void PrintTo(const EndRow &row, std::ostream *out) {
    *out << row.name;
}

// The fixture is already a googletest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DisposalPendingExchange : public DisposalFixture, public ::testing::WithParamInterface<EndRow> {};

TEST_P(DisposalPendingExchange, IsCreditedAtOnceWhenPlayStops) {
    Row("Wood", 1, 3);
    StartRecycler(1);
    Give(*wood, 1);
    PlaceLeader(kDrop);
    // Stops at the first landing. The time limit keeps a give-up that never lands from hanging the
    // run; the next assertion then reports it.
    while (system->PendingExchange("Gold") == 0 && now < 2.0)
        Tick();
    ASSERT_EQ(system->PendingExchange("Gold"), 3) << "the landing earned three, not yet sent";
    ASSERT_EQ(Balance("Wood"), 0) << "the resource is already spent";
    // Shorter than the half-second batch, so the 3 gold must still be pending when play ends.
    Run(0.2f);
    ASSERT_EQ(system->PendingExchange("Gold"), 3);

    GetParam().end(*this);

    EXPECT_EQ(Balance("Gold"), 3) << "the saved balance holds the earned exchange";
    EXPECT_EQ(*gameData->Currencies->Find("Gold"), 3);
    EXPECT_EQ(system->PendingExchange("Gold"), 0);
    // Long enough for a batch tick that was still scheduled to fire and credit the same 3 again.
    Run(1.0f);
    EXPECT_EQ(Balance("Gold"), 3) << "nothing is credited twice";
}

// The last argument names each case after its row, so row names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ResourcesDisposeAddedReactiveSystem, DisposalPendingExchange,
    ::testing::Values(EndRow{"LevelUnloaded", [](DisposalFixture &f) { f.system->Dispose(); }},
                      EndRow{"ApplicationPaused", [](DisposalFixture &f) { f.applicationState.pause.OnNext(true); }},
                      EndRow{"ApplicationQuit",
                             [](DisposalFixture &f) { f.applicationState.quit.OnNext(engine::Unit{}); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DisposalFixture, AResumeCreditsNothingAndTheGiveUpGoesOn) {
    Row("Wood", 1, 1);
    StartRecycler(1);
    Give(*wood, 20);
    StandInDrop();
    Run(0.6f);
    // The pause credits what is pending in the middle of the give-up and the resume follows at
    // once. 20 Wood at 1 must still end as exactly 20 gold, with nothing lost or paid twice around
    // the pause.
    applicationState.pause.OnNext(true);
    applicationState.pause.OnNext(false);
    Run(4.0f);
    EXPECT_EQ(Balance("Wood"), 0);
    EXPECT_EQ(Balance("Gold"), 20);
}

} // namespace
} // namespace disposal_test
