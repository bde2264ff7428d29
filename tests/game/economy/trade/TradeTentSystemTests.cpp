/*
 * Drives the trade tent system on a hand-ticked clock and checks what a tent shows and saves. Each
 * test writes market rows first, because the tent reads its sold currencies and capacities from
 * them, then starts a tent and fills it by a restored save, the leader's stop or a carrier's
 * stack. The fill of a counter is the shared state: piles, texts and the saved table are all
 * compared with it. Time moves only through the fixture's run and tick calls, so flights, redraws
 * and the hide delay need them before the checks.
 */
#include "TradeTentFixture.h"

#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveRecordJson.h"

#include <gmock/gmock.h>

namespace trade_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// ---- display piles ----

struct PileRow {
    const char *name;
    // One group: the first column of levels n, n - 1, ... 1, in walking order.
    std::vector<Column> group;
    // Currency ids with the amounts restored into the tent before the piles are read.
    std::vector<std::pair<const char *, int32_t>> fills;
    // The currency expected in each slot, "-" for an empty one. It needs exactly ten entries, the
    // slot count of the fixture's default pile.
    std::vector<std::string> slots;
};

// Found by GoogleTest through argument lookup, so a failing case prints its name instead of the
// raw bytes of the row.
void PrintTo(const PileRow &row, std::ostream *out) {
    *out << row.name;
}

class TradeTentPiles : public TradeTentFixture, public ::testing::WithParamInterface<PileRow> {};

// Columns in the same position across the levels form one group and share one pile. The restored
// fills of that group must appear as consecutive runs of items, highest level first.
TEST_P(TradeTentPiles, MirrorTheGroupsFillInSlotOrder) {
    const PileRow &row = GetParam();
    const auto levels = static_cast<int32_t>(row.group.size());
    // The first group entry goes to the highest level. With Wood and Stone, i = 0 writes Wood at
    // level 2 and i = 1 writes Stone at level 1.
    for (int32_t i = 0; i < levels; ++i)
        Row("Market", levels - i, {row.group[static_cast<size_t>(i)]});
    Tent &t = StartTent("Market", {0, 0, 0}, levels);
    game::CurrencyAmountsTable saved = game::NewTable<std::string, int32_t>();
    for (auto [id, amount] : row.fills)
        saved->Set(id, amount);

    system->SetAccumulatedProgressAmount(*t.Entity(), saved);
    Run(0.1f);

    EXPECT_EQ(t.Slots(), row.slots);
    // The pile's own item list has to agree with its slots, so an item that is listed without a
    // slot, or the reverse, fails here.
    EXPECT_EQ(t.piles[0]->lootAnimations.size(),
              static_cast<size_t>(
                  std::count_if(row.slots.begin(), row.slots.end(), [](const std::string &s) { return s != "-"; })));
}

// Each fill is measured against the capacity of the whole group. In the first case 25 of 200 is
// 1.25 of ten slots and takes 2, and 50 of 200 is 2.5 and takes 3. Three full currencies ask for
// 3.33 slots each, so the first two take 4 and the last gets the 2 that remain.
INSTANTIATE_TEST_SUITE_P(
    TradeTentAddedReactiveSystem, TradeTentPiles,
    ::testing::Values(PileRow{"AnEighthAndAQuarterRoundUpBelowHalf",
                              {{"Wood", 100}, {"Stone", 100}},
                              {{"Wood", 25}, {"Stone", 50}},
                              {"Wood", "Wood", "Stone", "Stone", "Stone", "-", "-", "-", "-", "-"}},
                      PileRow{"TwoFullHalvesRoundDown",
                              {{"Wood", 100}, {"Stone", 100}},
                              {{"Wood", 100}, {"Stone", 100}},
                              {"Wood", "Wood", "Wood", "Wood", "Wood", "Stone", "Stone", "Stone", "Stone", "Stone"}},
                      PileRow{"ThreeFullCurrenciesStopAtTheLastSlot",
                              {{"Wood", 100}, {"Stone", 100}, {"Gold", 100}},
                              {{"Wood", 100}, {"Stone", 100}, {"Gold", 100}},
                              {"Wood", "Wood", "Wood", "Wood", "Stone", "Stone", "Stone", "Stone", "Gold", "Gold"}},
                      PileRow{"AnEmptyCurrencyTakesNoSlot",
                              {{"Wood", 100}, {"Stone", 100}},
                              {{"Wood", 0}, {"Stone", 50}},
                              {"Stone", "Stone", "Stone", "-", "-", "-", "-", "-", "-", "-"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The restore draws 2 Wood and 3 Stone items in slots 0 to 4. Adding 20 Stone raises its share
// from 2.5 to 3.5 slots, so one item joins in slot 5 and the others must stay the same objects.
TEST_F(TradeTentFixture, ARedrawKeepsTheItemsOfUnchangedSlots) {
    Row("Market", 2, {{"Wood", 100}});
    Row("Market", 1, {{"Stone", 100}});
    Tent &t = StartTent("Market", {0, 0, 0}, 2);
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 25}, {"Stone", 50}}));
    Run(0.1f);
    const game::LootAnimation *first = t.piles[0]->items[0].LootAnimation.Get();
    const int made = factory.made;

    t.Counter("Stone")->IncrementProgress(20);
    Run(0.1f);

    EXPECT_EQ(t.piles[0]->items[0].LootAnimation.Get(), first);
    EXPECT_EQ(factory.made - made, 1) << "only the one new slot takes an item";
    EXPECT_EQ(t.Slots()[5], "Stone") << "70 of 200 asks for ceil(3.5) slots";
}

// Shows when a counter with nothing in it is visible: the first one at once, a later one only
// after the top bar has shown its currency non-zero. A currency the bar does not list is not held
// back.
TEST_F(TradeTentFixture, AnEmptyCounterAfterTheFirstWaitsForTheTopBar) {
    Row("Market", 1, {{"Wood", 100}, {"Stone", 100}, {"Gold", 100}});
    topBar.List("Wood", false);
    topBar.List("Stone", false);
    // Gold has no top-bar item: nothing to wait for.
    Tent &t = StartTent("Market", {0, 0, 0}, 1, {10, 10, 10});

    EXPECT_TRUE(t.IsCounterShown("Wood")) << "the first counter ignores the rule";
    EXPECT_FALSE(t.IsCounterShown("Stone"));
    EXPECT_TRUE(t.IsCounterShown("Gold"));

    // No time runs between this event and the checks, so the counter has to appear within the
    // notification itself.
    topBar.ShowNonZero("Stone");
    EXPECT_TRUE(t.IsCounterShown("Stone"));
    EXPECT_EQ(t.Counter("Stone")->textAmount->text, "0");
    EXPECT_EQ(t.Counter("Stone")->textMaximum->text, "100");
}

// ---- the leader's payment ----

class LeaderPayment : public TradeTentFixture {
protected:
    // Every payment test starts with 5 of 20 Wood in the tent, which leaves room for 15.
    void SetUp() override {
        Row("Market", 1, {{"Wood", 20}});
        tent = &StartTent("Market", {0, 0, 0}, 1);
        system->SetAccumulatedProgressAmount(*tent->Entity(), SavedFills({{"Wood", 5}}));
        system->OnSpendGradualResources()
            .Subscribe([this](const game::EventDataLootAnimationFlyComplete &e) {
                // Read inside the event, so the balance, fill and saved value belong to the same
                // moment of one landing.
                landings.push_back({Balance("Wood"), tent->Fill("Wood"), SavedFill(*tent, "Wood")});
                EXPECT_EQ(e.Entity.Get(), tent->Entity());
                EXPECT_NE(e.LootAnimation.Get(), nullptr);
            })
            .AddTo(taps);
    }
    struct Landing {
        int32_t balance, fill, saved;
    };
    Tent *tent = nullptr;
    std::vector<Landing> landings;
};

// 5 restored plus 7 paid gives 12. Balance and fill must add up to 12 at each landing, which holds
// only if wood is spent when a piece lands and not when it launches.
TEST_F(LeaderPayment, PaysTheBalanceUpToTheCapacityPieceByPiece) {
    Give(*wood, 7);
    StandInCollect(*tent);
    Settle();

    EXPECT_EQ(tent->Fill("Wood"), 12);
    EXPECT_EQ(Balance("Wood"), 0);
    ASSERT_GE(landings.size(), 2u) << "a payment of 7 arrives in several pieces";
    for (const Landing &landing : landings) {
        EXPECT_EQ(landing.balance + landing.fill, 12) << "the balance falls as each piece lands";
        EXPECT_EQ(landing.saved, landing.fill) << "each landing saves the fill itself";
    }
    EXPECT_EQ(tent->Counter("Wood")->textAmount->text, "12");
    const std::vector<std::string> slots = tent->Slots();
    EXPECT_EQ(std::count(slots.begin(), slots.end(), "Wood"), 6) << "12 of 20 in 10 slots";
}

// A payment belongs to one activation of the zone. The 5 given while he stands there stay in the
// balance until he leaves and returns, and then lift the fill from 12 to 17.
TEST_F(LeaderPayment, StandingOnStartsNothingNewUntilTheZoneIsEnteredAgain) {
    Give(*wood, 7);
    StandInCollect(*tent);
    Settle();
    Give(*wood, 5);
    Settle();
    EXPECT_EQ(tent->Fill("Wood"), 12) << "a refilled balance waits for a new activation";

    Leave();
    StandInCollect(*tent);
    Settle();
    EXPECT_EQ(tent->Fill("Wood"), 17);
    EXPECT_EQ(Balance("Wood"), 0);
}

// The balance of 15 would fill the tent exactly, so a final fill below 20 proves that leaving cut
// the payment short.
TEST_F(LeaderPayment, LeavingMidPaymentLaunchesNothingMoreButPiecesInFlightCount) {
    Give(*wood, 15);
    StandInCollect(*tent);
    game::UiCurrencyView &counter = *tent->Counter("Wood");
    // Single ticks stop the clock as soon as the second piece has launched, while there is still
    // wood left to send.
    while (counter.ActivatedLootAnimationCount < 2)
        Tick();
    Leave();
    const int32_t launched = counter.ActivatedLootAnimationCount;
    ASSERT_LT(counter.CompletedLootAnimationCount, launched) << "pieces are in the air as he leaves";
    Settle();

    EXPECT_EQ(counter.ActivatedLootAnimationCount, launched) << "no piece launches after he left";
    EXPECT_EQ(counter.CompletedLootAnimationCount, launched);
    EXPECT_GT(tent->Fill("Wood"), 5) << "the pieces in the air landed";
    EXPECT_LT(tent->Fill("Wood"), 20);
    EXPECT_EQ(Balance("Wood") + tent->Fill("Wood"), 20) << "what landed was spent, nothing more";
    EXPECT_EQ(SavedFill(*tent, "Wood"), tent->Fill("Wood"));
}

TEST_F(LeaderPayment, AFullTentOrAnEmptyBalanceStartsNoPayment) {
    StandInCollect(*tent);
    Settle();
    EXPECT_TRUE(landings.empty()) << "balance 0";

    Leave();
    // Restoring adds to what the counter already holds: 5 from the set-up plus 15 makes 20, the
    // full capacity. Leaving first makes the next stop a new entry, so only the full tent can
    // prevent the payment.
    system->SetAccumulatedProgressAmount(*tent->Entity(), SavedFills({{"Wood", 15}}));
    Give(*wood, 9);
    StandInCollect(*tent);
    Settle();
    EXPECT_EQ(tent->Fill("Wood"), 20);
    EXPECT_EQ(Balance("Wood"), 9) << "restored 5 + 15 filled the tent";
    EXPECT_TRUE(landings.empty());
}

// ---- a carrier's unload ----

TEST_F(TradeTentFixture, ACarrierUnloadsWhatFitsWithoutSpending) {
    // Capacity 10 less the restored 3 leaves room for 7. Two items of 3 fit and bring the fill to
    // 9; the third is not split, so it stays on the stack.
    Row("Market", 1, {{"Wood", 10}});
    Tent &t = StartTent("Market", {0, 0, 0}, 1);
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 3}}));
    Give(*wood, 4);
    game::CharacterView &carrier = Carrier(*wood, {3, 3, 3});
    std::vector<int32_t> published;
    system->OnSpendGradualResources()
        .Subscribe([&](const game::EventDataLootAnimationFlyComplete &e) {
            // One event arrives per item, carrying that item's whole amount.
            published.push_back(e.LootAnimation->GetCurrencyAmount()->Amount());
        })
        .AddTo(taps);

    system->DropInTradeTentFromCharacterStack(*t.tent, carrier);
    Settle();

    EXPECT_EQ(t.Fill("Wood"), 9);
    EXPECT_EQ(carrier.Stack().size(), 1u) << "the third item does not fit into 7";
    EXPECT_EQ(Balance("Wood"), 4) << "the carried items are the goods";
    EXPECT_THAT(published, ElementsAre(3, 3));
    EXPECT_EQ(SavedFill(t, "Wood"), 9);

    system->DropInTradeTentFromCharacterStack(*t.tent, carrier);
    Settle();
    EXPECT_EQ(carrier.Stack().size(), 1u) << "free space 1 takes nothing";
}

// ---- saving and restoring ----

TEST_F(TradeTentFixture, RestoringClampsAndIgnoresCurrenciesNoLongerSold) {
    // A save may hold values that no longer match the market table: 150 is cut to the capacity of
    // 100, Stone gets no counter because no column sells it, and -4 counts as 0.
    Row("Market", 1, {{"Wood", 100}});
    Tent &t = StartTent("Market", {0, 0, 0}, 1);

    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 150}, {"Stone", 5}}));

    EXPECT_EQ(t.Fill("Wood"), 100);
    EXPECT_EQ(t.Counter("Stone"), nullptr);
    Leave();
    Row("Other", 1, {{"Wood", 100}});
    Tent &other = StartTent("Other", {0, 0, 40}, 1);
    system->SetAccumulatedProgressAmount(*other.Entity(), SavedFills({{"Wood", -4}}));
    EXPECT_EQ(other.Fill("Wood"), 0) << "a negative saved fill restores as nothing";
}

// Sends the fills through JSON text and into a second tent, which must draw the same slots as the
// first did after real payments.
TEST_F(TradeTentFixture, ASavedFillRestoresThePilesAsDrawn) {
    Row("Market", 1, {{"Wood", 20}, {"Stone", 20}});
    Tent &t = StartTent("Market", {0, 0, 0}, 1, {10, 10});
    Give(*wood, 6);
    Give(*stone, 11);
    StandInCollect(t);
    Settle();
    const std::vector<std::string> drawnWood = t.Slots(0), drawnStone = t.Slots(1);
    ASSERT_EQ(t.Fill("Wood"), 6);
    ASSERT_EQ(t.Fill("Stone"), 11);

    const auto settings = game::JsonSerializerSettings::WithCustomResolver();
    std::string error;
    auto loaded = game::SaveRecordJson<game::GameDataVo>::FromJson(
        game::SaveRecordJson<game::GameDataVo>::ToJson(*gameData, settings), error);
    ASSERT_NE(loaded, nullptr) << error;
    // This pointer refers into the loaded record, which therefore has to stay alive until the
    // restore below has used it.
    const game::CurrencyAmountsTable *filled =
        loaded->LevelVo->TradeTentCollectedZoneAccumulated->Find(t.site.view->Guid());
    ASSERT_NE(filled, nullptr);
    Leave();
    Tent &again = StartTent("Market", {0, 0, 40}, 1, {10, 10});
    system->SetAccumulatedProgressAmount(*again.Entity(), *filled);
    Run(0.1f);

    EXPECT_EQ(again.Slots(0), drawnWood);
    EXPECT_EQ(again.Slots(1), drawnStone);
    // 11 of 20 is 5.5 slots and gives 5, while shares below half, such as 50 of 200, round up.
    EXPECT_EQ(std::count(drawnStone.begin(), drawnStone.end(), "Stone"), 5) << "11 of 20 in 10 slots";
}

// ---- the canvas ----

TEST_F(TradeTentFixture, TheCanvasShowsOnEntryAndHidesTheClipsLengthLaterInUnscaledTime) {
    Row("Market", 1, {{"Wood", 10}});
    Tent &t = StartTent("Market", {0, 0, 0}, 1);
    EXPECT_FALSE(t.IsCanvasShown()) << "hidden until the leader comes by";
    StandByCanvas(t);
    EXPECT_TRUE(t.IsCanvasShown());

    // Stopping game time shows that the hide runs on unscaled time. The canvas is still there 0.4
    // s into the 0.5 s clip and gone at 0.55 s.
    time.SetTimeScale(0.0f);
    Leave();
    Run(kHideClip - 0.1f);
    EXPECT_TRUE(t.IsCanvasShown()) << "the hide clip still plays";
    Run(0.15f);
    EXPECT_FALSE(t.IsCanvasShown()) << "gone after the clip, though game time stands still";

    time.SetTimeScale(1.0f);
    StandByCanvas(t);
    Leave();
    StandByCanvas(t);
    // A full second is twice the clip's length, so a hide left over from the short absence would
    // have shown itself by now.
    Run(1.0f);
    EXPECT_TRUE(t.IsCanvasShown()) << "coming back kills the pending hide";
}

// At level 1 the icons come from the level 2 row: Wood drops out because it is sold already and
// Gold because none is held. At level 2 there is no further row, so the list is empty.
TEST_F(TradeTentFixture, TheNextLevelsIconsListOnlyHeldCurrenciesNotYetSold) {
    Row("Market", 1, {{"Wood", 10}});
    Row("Market", 2, {{"Wood", 20}, {"Stone", 10}, {"Gold", 10}});
    Tent &t = StartTent("Market", {0, 0, 0}, 1, {10, 10, 10});
    Give(*wood, 3);
    Give(*stone, 2);

    StandByCanvas(t);

    EXPECT_THAT(t.NextLevelIcons(), ElementsAre("Stone")) << "Wood is sold already, no Gold is held";
    t.site.view->SetLevel(2);
    EXPECT_THAT(t.NextLevelIcons(), IsEmpty()) << "no row for level 3";
    EXPECT_EQ(t.Counter("Wood")->MaxProgress(), 20) << "the level raised the capacity";
    EXPECT_NE(t.Counter("Gold"), nullptr);
}

// At level 0 the collect zone and both counters are inactive. The leader is already standing in
// the canvas zone when the level rises, and the zones and canvas must switch on without another
// frame.
TEST_F(TradeTentFixture, AnUnbuiltTentHidesItsZonesUntilItIsBuilt) {
    Row("Market", 1, {{"Wood", 10}});
    Tent &t = StartTent("Market", {0, 0, 0}, 0);
    EXPECT_FALSE(t.collect->GameObject().ActiveSelf());
    EXPECT_FALSE(t.leaderCounter->GameObject().ActiveSelf());
    EXPECT_FALSE(t.sellerCounter->GameObject().ActiveSelf());
    StandByCanvas(t);
    EXPECT_FALSE(t.IsCanvasShown()) << "the canvas zone of an unbuilt tent does nothing";

    t.site.view->SetLevel(1);
    EXPECT_TRUE(t.collect->GameObject().ActiveSelf());
    EXPECT_TRUE(t.IsCanvasShown()) << "shown after the first build";
    EXPECT_EQ(t.Counter("Wood")->MaxProgress(), 10);
}

// ---- outside data that does not fit the scene ----

TEST_F(TradeTentFixture, AGroupWithoutAPileAndLevelsBeyondTheEntriesLogOnceAndPlayGoesOn) {
    // Capturing starts before the tent does, so messages written while it is being set up are
    // counted too.
    engine::LogCapture log;
    // Stone sits in the fourth column, which is group 3 counted from zero, while the tent has only
    // two piles. Level 3 likewise exceeds its two level entries.
    Row("Market", 3, {{"Wood", 10}, {}, {}, {"Stone", 10}});
    Tent &t = StartTent("Market", {0, 0, 0}, 3, {10, 10}, 2);
    Give(*stone, 4);

    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 5}, {"Stone", 2}}));
    StandInCollect(t);
    Settle();
    const auto queues = t.tent->GetAvailableCharacterFormations();
    // The result is not needed. This is a second walk over the level entries, giving the message a
    // chance to repeat.
    t.tent->GetCharacterFormationByMinOrder();

    EXPECT_EQ(t.Fill("Stone"), 6) << "the counter works on without a pile";
    EXPECT_EQ(t.Slots(0)[0], "Wood");
    EXPECT_THAT(queues, ElementsAre(t.queues[0], t.queues[1])) << "level 3 walks only the two entries";
    size_t pileLines = 0, entryLines = 0;
    for (const engine::LogLine &line : log.Lines()) {
        // Each comparison adds 0 or 1, so the totals count matching lines and show a repeated
        // message as well as an absent one.
        pileLines += line.text.find("has no display pile for currency group 3") != std::string::npos;
        entryLines += line.text.find("is at level 3 but has 2 level entries") != std::string::npos;
    }
    EXPECT_EQ(pileLines, 1u);
    EXPECT_EQ(entryLines, 1u);
    EXPECT_TRUE(log.Contains("Market"));
}

} // namespace
} // namespace trade_test
