/*
 * Producer and converter buildings are driven through simulated time, and their piles, cycle
 * timers, input counters and the currency balance are checked. A test sets up its sites first,
 * calls Start, then advances the level with Run or Tick. Converter inputs arrive in three ways:
 * straight into a counter, from the carried stack, or from the balance while the leader stands in
 * the drop zone. Many run times end a little past a whole number of cycles, so that the item count
 * does not hang on a single frame.
 */
#include "ProductionFixture.h"

namespace production_test {
namespace {

using Production = ProductionFixture;

TEST_F(Production, AFullPileStopsWithTheTimerAtZeroAndACollectionRestartsItFromZero) {
    Site &mill = Producer("Mill", {0, 0, 0}, 1, *wood, {0.5f, 0.5f, 0.5f}, 5);
    Start();
    Lay(mill, *wood, 4);
    Run(0.6f);
    EXPECT_EQ(mill.Pile(), 5) << "one more item fits";
    EXPECT_EQ(mill.Timer(), 0.0f);
    Run(1.5f);
    EXPECT_EQ(mill.Pile(), 5) << "a full pile stops production";
    EXPECT_EQ(mill.Timer(), 0.0f);
    EXPECT_EQ(mill.Shown(), "5");

    StandIn(*mill.collect);
    // Waiting on the balance rather than on a fixed time ends the stop as soon as all five items
    // are paid in, so little of the next cycle has passed when the timer is read.
    while (Balance("Wood") < 5)
        Tick();
    Leave();
    EXPECT_LT(mill.Timer(), 0.5f) << "the next cycle started from 0 once the pile had room";
    // Production may already have added to the pile during the stop, so the check is relative:
    // 1.05 s holds two cycles of 0.5 s.
    const int left = mill.Pile();
    Run(1.05f);
    EXPECT_EQ(mill.Pile(), left + 2) << "production goes on after the collection";
}

TEST_F(Production, AnInterruptedCycleResumesWithItsTime) {
    Site &mill = Producer("Mill", {0, 0, 0}, 1, *wood, {1.0f, 1.0f, 1.0f}, 1);
    Start();
    Run(0.4f);
    const float before = mill.Timer();
    ASSERT_GT(before, 0.3f);
    Lay(mill, *wood, 1); // the pile fills from elsewhere
    Run(1.0f);
    EXPECT_FLOAT_EQ(mill.Timer(), before) << "the timer keeps its value while the pile is full";
    // Both calls look the item up through front(), so it has to be freed while it is still listed;
    // removing it first would leave the one-item list empty.
    mill.formation->FreeItem(*mill.formation->lootAnimations.front());
    mill.formation->RemoveLootAnimation(*mill.formation->lootAnimations.front());
    // About 0.4 s was kept from before the pause, and 0.4 + 0.65 passes the 1.0 s interval. A
    // timer restarted from zero would reach only 0.65 and the pile would stay empty.
    Run(0.65f);
    EXPECT_EQ(mill.Pile(), 1) << "the rest of the cycle, not a whole one, was left";
}

// Each building keeps its own timer: in 1.65 s the mill completes 5 cycles of 0.3 s and the pit 3
// of 0.5 s. The start event is shared, so the journal can hold fewer starts than there were
// cycles.
TEST_F(Production, TwoBuildingsRunApartWhileTheStartFollowsOneFlag) {
    Site &mill = Producer("Mill", {0, 0, 0}, 1, *wood, {0.3f, 0.3f, 0.3f}, 10);
    Site &pit = Producer("Pit", {10, 0, 0}, 1, *stone, {0.5f, 0.5f, 0.5f}, 10);
    Start();
    Journal starts;
    int completes = 0;
    produce->OnProduceStart()
        .Subscribe([&](game::GameEntity *e) { starts.push_back(e == &mill.Entity() ? "Mill" : "Pit"); })
        .AddTo(taps);
    produce->OnProduceComplete().Subscribe([&](game::GameEntity *) { ++completes; }).AddTo(taps);
    Run(1.65f);
    EXPECT_EQ(mill.Pile(), 5);
    EXPECT_EQ(pit.Pile(), 3);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front(), "Mill") << "the first building in the group sets the flag";
    EXPECT_LE(static_cast<int>(starts.size()), completes + 1) << "a start only after some completion cleared the flag";
    EXPECT_GT(starts.size(), 1u);
}

// The elapsed time survives the level change and is compared with the new interval. After 0.5 s of
// a 1.0 s cycle, level 2 needs only 0.2 s, so a single tick is enough to complete the item.
TEST_F(Production, ALevelUpMidCycleUsesTheNewInterval) {
    Site &mill = Producer("Mill", {0, 0, 0}, 1, *wood, {1.0f, 0.2f, 0.2f}, 10);
    Start();
    Run(0.5f);
    EXPECT_EQ(mill.Pile(), 0);
    mill.view->SetLevel(2);
    Tick();
    EXPECT_EQ(mill.Pile(), 1);
}

// ---- converters ----

class Converters : public ProductionFixture {
protected:
    // One Stone costs 2 Meat and 3 Wood and takes 0.5 s; the counters hold at most 10 Meat and 15
    // Wood. The amounts in the tests below follow from these numbers.
    Site &Quarry(int32_t level = 1) {
        return Converter("Quarry", {0, 0, 0}, level, *stone, {{Amount(*meat, 2), 10}, {Amount(*wood, 3), 15}}, 0.5f);
    }
};

TEST_F(Converters, LevelZeroHidesTheDropZoneAndCanvasAndBuildingShowsThem) {
    Site &quarry = Quarry(0);
    Start();
    EXPECT_FALSE(quarry.drop->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(quarry.ConverterView().GameObject().ActiveSelf());
    EXPECT_FALSE(quarry.collect->GameObject().ActiveSelf());
    Run(1.0f);
    EXPECT_EQ(quarry.Pile(), 0);

    quarry.view->SetLevel(1);
    EXPECT_TRUE(quarry.drop->GameObject().ActiveInHierarchy());
    EXPECT_TRUE(quarry.ConverterView().GameObject().ActiveSelf());
    EXPECT_TRUE(quarry.collect->GameObject().ActiveSelf());
    // Exactly the inputs of one item, so the 0.6 s run makes one Stone and cannot begin another.
    quarry.Counter("Meat").IncrementProgress(2);
    quarry.Counter("Wood").IncrementProgress(3);
    Run(0.6f);
    EXPECT_EQ(quarry.Pile(), 1);
}

TEST_F(Converters, ProduceOnlyWhileEveryInputHoldsItsAmountAndEachItemConsumesThem) {
    Site &quarry = Quarry();
    Start();
    quarry.Counter("Meat").IncrementProgress(5);
    Run(1.0f);
    EXPECT_EQ(quarry.Pile(), 0) << "no wood held";
    EXPECT_EQ(quarry.Timer(), 0.0f);
    // Two items use 4 of the 5 Meat and 6 of the 7 Wood. The single unit left of each is below the
    // cost of a third item, which switches the view to its off state.
    quarry.Counter("Wood").IncrementProgress(7);
    Run(1.05f);
    EXPECT_EQ(quarry.Pile(), 2);
    EXPECT_EQ(quarry.Counter("Meat").AccumulatedProgressAmount, 1);
    EXPECT_EQ(quarry.Counter("Wood").AccumulatedProgressAmount, 1);
    EXPECT_TRUE(quarry.ConverterView().converterOffView->GameObject().ActiveSelf()) << "it cannot produce now";
    Run(1.0f);
    EXPECT_EQ(quarry.Pile(), 2);
}

// The counter holds 7 of 10, so there is room for 3. From the stack 1, 2, 5, 1 the two oldest
// items fill it exactly, and the 2 lands first: 7 + 2 = 9, then 10. No Wood is held, so production
// cannot use up Meat and disturb these counts.
TEST_F(Converters, UnloadTakesTheOldestItemsThatFitNewestFirstAndSkipsFullOrBusyCounters) {
    Site &quarry = Quarry();
    Start();
    game::UiCurrencyView &meatCounter = quarry.Counter("Meat");
    meatCounter.IncrementProgress(7);
    std::vector<int32_t> held;
    meatCounter.OnSetProgress()
        .Subscribe([&](float) { held.push_back(meatCounter.AccumulatedProgressAmount); })
        .AddTo(taps);
    Carry(*meat, {1, 2, 5, 1});
    displays->DropFromStack(*quarry.converter, stackLeader);
    displays->DropFromStack(*quarry.converter, stackLeader); // receiving: skipped
    Run(1.0f);
    EXPECT_EQ(held, (std::vector<int32_t>{9, 10})) << "the 2 flew before the 1";
    EXPECT_EQ(CarriedUnits(), (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(Balance("Meat"), 0) << "carried items are not the balance";

    // Emptying the counter gives the carried 5 and 1 room again, so only the full pile can be what
    // holds them back.
    meatCounter.IncrementProgress(-10);
    Lay(quarry, *stone, 5); // the pile at its limit
    displays->DropFromStack(*quarry.converter, stackLeader);
    Lay(quarry, *stone, 1); // over it: the drop count is negative
    displays->DropFromStack(*quarry.converter, stackLeader);
    Run(1.0f);
    EXPECT_EQ(CarriedUnits(), (std::vector<int32_t>{5, 1})) << "nothing unloads while the pile is full";
}

TEST_F(Converters, TheBalancePaysTheRoomLeftOncePerStopAndStopsWithTheLeader) {
    Site &quarry = Quarry();
    Start();
    StandIn(*quarry.drop);
    Run(1.0f);
    Leave();
    EXPECT_EQ(quarry.Counter("Wood").AccumulatedProgressAmount, 0) << "nothing to pay from";

    Give(*wood, 4);
    StandIn(*quarry.drop);
    Run(1.5f);
    Leave();
    EXPECT_EQ(quarry.Counter("Wood").AccumulatedProgressAmount, 4) << "min(room 15, balance 4)";
    EXPECT_EQ(Balance("Wood"), 0);

    // The counter already holds 4, so its room is 11. The short stop launches only some of those
    // pieces, and the second stop begins while they are still in the air.
    Give(*wood, 40);
    StandIn(*quarry.drop);
    Run(0.3f);
    Leave(); // the run is stopped; pieces in the air still land
    StandIn(*quarry.drop);
    Run(1.5f);
    // Read before the Meat is added, because production would then take Wood out of the counter
    // and the difference would no longer be what was paid.
    const int32_t paid = quarry.Counter("Wood").AccumulatedProgressAmount - 4;
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, 11) << "the second stop sent nothing while pieces flew";
    EXPECT_EQ(Balance("Wood"), 40 - paid) << "every landed piece is spent once";

    // Standing on after the inputs were served sends nothing more, even once production makes room.
    quarry.Counter("Meat").IncrementProgress(10);
    Run(2.0f);
    EXPECT_EQ(Balance("Wood"), 40 - paid);
}

TEST_F(Converters, ALevelChangeDropsTheHeldInputsAndRedrawsTheCounters) {
    Site &quarry = Quarry();
    Start();
    quarry.Counter("Wood").IncrementProgress(5);
    quarry.view->LevelUp(2);
    EXPECT_EQ(quarry.Counter("Wood").AccumulatedProgressAmount, 0);
    EXPECT_EQ(quarry.ConverterView().Currencies.size(), 2u);
    EXPECT_EQ(quarry.ConverterView().converterOnView->collectionCurrencyView->Count(), 2);
    EXPECT_EQ(quarry.Counter("Wood").textMaximum->text, "15");

    // A level change while pieces fly: the run stops, the pieces in the air land on the emptied counter.
    Give(*wood, 10);
    StandIn(*quarry.drop);
    Run(0.25f);
    // The reference is kept across the level change so that its address can be compared
    // afterwards, while the launch figures are copied because the counter moves on.
    game::UiCurrencyView &counter = quarry.Counter("Wood");
    const int32_t launched = counter.ActivatedLootAnimationCount;
    const int32_t inFlight = launched - counter.CompletedLootAnimationCount;
    ASSERT_GT(inFlight, 0);
    ASSERT_LT(launched, 10);
    quarry.view->LevelUp(3);
    Run(1.0f);
    EXPECT_EQ(&quarry.Counter("Wood"), &counter) << "the counter of a kept input stays";
    EXPECT_TRUE(counter.IsCompleted());
    // Pieces that landed before the change are dropped with the held inputs, and those in the air
    // are counted after it. With 4 launched and 1 landed, the counter would end at 3 and the
    // balance at 6.
    EXPECT_EQ(counter.AccumulatedProgressAmount, inFlight);
    EXPECT_EQ(Balance("Wood"), 10 - launched) << "each launched piece is spent once, none after the change";
}

// ---- bad input ----

TEST_F(Production, ABuildingWithoutRowsOrCanvasIsLoggedAndTheLevelProducesOn) {
    // Capturing starts before the sites are made, so errors logged during their setup count as
    // well.
    engine::LogCapture log;
    Site &broken = Producer("Broken", {0, 0, 0}, 1, *wood, {}, 5);
    Site &blind = Producer("Blind", {10, 0, 0}, 1, *wood, {0.3f}, 5);
    blind.producer->canvas = nullptr;
    Site &plain = Producer("Plain", {20, 0, 0}, 1, *wood, {0.3f}, 5);
    engine::SceneObject &canvasObject = Child(plain.collect->GameObject(), "Plain canvas");
    plain.collect->canvasTriggerZone = &canvasObject.AddComponent<game::CanvasTriggerZone>();
    Start();
    Run(1.0f);
    EXPECT_FALSE(broken.Entity().hasProductionCurrency());
    EXPECT_EQ(broken.Pile(), 0);
    EXPECT_EQ(blind.Pile(), 3);
    EXPECT_EQ(plain.Pile(), 3);
    std::vector<std::string> errors;
    for (const engine::LogLine &line : log.Lines()) {
        if (line.level == engine::LogLevel::Error)
            errors.push_back(line.text);
    }
    // The whole list is compared, so an additional error or a different order fails too.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "OcProductionCurrency data setting error Broken",
                          "[OcProductionCurrency] error Canvas is not set Blind",
                          "[ProductionCurrencyAddedReactiveSystem] the collect zone's canvas of Plain is not a "
                          "CanvasCollect; its production is not shown",
                      }));
}

} // namespace
} // namespace production_test
