// The currency service's loot flights: piece arithmetic, pending credits,
// landings, drop zones and the given-piece flights.

#include "LootFixture.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <ostream>

namespace loot_test {
namespace {

// Combines the loot fixture with a gtest fixture and keeps a reference to each piece the factory
// reports, so tests can count and inspect pieces across a whole flight.
class CurrencyFlights : public LootFixture, public ::testing::Test {
protected:
    // Units of the pending credits, in the order they were recorded.
    std::vector<int32_t> PendingUnits() const {
        // Reads the saved game's pending transactions, which a panel flight fills in as soon as it
        // is requested and which disappear once credited.
        std::vector<int32_t> units;
        for (const auto &entry : *gameData->CurrenciesAddTransaction)
            units.push_back(entry.second->Amount);
        return units;
    }

    // Units of the factory's pieces made since `from`.
    std::vector<int32_t> PieceUnits(size_t from) const {
        // Pieces that have been destroyed or carry no amount are left out, so the result can be
        // shorter than the number made.
        std::vector<int32_t> units;
        for (size_t i = from; i < made.size(); ++i) {
            if (made[i] && made[i]->GetCurrencyAmount())
                units.push_back(made[i]->GetCurrencyAmount()->Amount());
        }
        return units;
    }

    // Builds an expected list: Repeat(2, 15, {1}) is fifteen 2s followed by a single 1, which adds
    // up to 31.
    static std::vector<int32_t> Repeat(int32_t value, int times, std::vector<int32_t> tail = {}) {
        std::vector<int32_t> out(static_cast<size_t>(times), value);
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    void SetUp() override {
        // Hooked up before the test body runs, so pieces made while the pools are being filled are
        // recorded too.
        factory.onMade = [this](game::LootAnimation &piece) { made.emplace_back(piece); };
    }

    // In order of creation. An entry turns false once its piece is destroyed, so check it before
    // use.
    std::vector<engine::ObjectRef<game::LootAnimation>> made;
};

// ---- piece arithmetic ----

struct PanelCase {
    const char *name;
    int32_t units;
    std::vector<int32_t> pieces;
};

// With a fly rate of 5, 12 units leave a remainder of 2, which flies first and is followed by two
// full pieces. An exact multiple has no remainder piece, and 3 units make one piece of 3.
TEST_F(CurrencyFlights, SpendToResourcePanelSplitsByFlyRateRemainderFirst) {
    const game::CurrencyData &wood = Define("Wood", R"({"itemFlyRate": 5})");
    Make();
    const PanelCase cases[] = {{"12 units", 12, {2, 5, 5}}, {"10 units", 10, {5, 5}}, {"3 units", 3, {3}}};
    for (const PanelCase &c : cases) {
        // Emptied for each case, otherwise the credits of the previous case would be counted
        // again.
        gameData->CurrenciesAddTransaction->Clear();
        // The credits are recorded by the call itself, so the timeline can be killed at once and
        // the split read without flying anything.
        controller->SpendToResourcePanel(Amount(wood, c.units), nullptr).Kill();
        EXPECT_EQ(PendingUnits(), c.pieces) << c.name;
    }
}

// Pieces start 0.1 s apart and the piece count times that spacing may not exceed the limit. For
// 100 units and 3 s, pieces of 3 need 34 starts or 3.4 s, which is too long; pieces of 4 need 25
// starts or 2.5 s.
TEST_F(CurrencyFlights, SpendGradualToResourcePanelGrowsPiecesToStartWithinTheLimit) {
    const game::CurrencyData &wood = Define("Wood");
    Make();
    lootData.lootFlyToResourceData.spendDelayInSequence = 0.1f;
    struct Case {
        const char *name;
        float limit;
        int32_t units;
        std::vector<int32_t> pieces;
    };
    const Case cases[] = {
        {"20 units fit", 3.0f, 20, Repeat(1, 20)},
        // 0.1f × 30 is exactly 3.0f in single precision: not above the limit.
        {"30 units just fit", 3.0f, 30, Repeat(1, 30)},
        {"100 units", 3.0f, 100, Repeat(4, 25)},
        {"31 units, last piece smaller", 3.0f, 31, Repeat(2, 15, {1})},
        {"limit 0 acts as 3", 0.0f, 100, Repeat(4, 25)},
        {"negative limit acts as 3", -1.0f, 30, Repeat(1, 30)},
    };
    for (const Case &c : cases) {
        lootData.lootFlyToResourceData.maxSpendDuration = c.limit;
        gameData->CurrenciesAddTransaction->Clear();
        controller->SpendGradualToResourcePanel(Amount(wood, c.units), nullptr).Kill();
        EXPECT_EQ(PendingUnits(), c.pieces) << c.name;
    }
}

// 31 units at 0.1 s would take 3.1 s, above the 3 s limit, so the pieces grow to 2 units: fifteen
// of 2 and a last one of 1, sixteen in all.
TEST_F(CurrencyFlights, SpendGradualResourcesSizesPiecesOnTheView) {
    const game::CurrencyData &wood = Define("Wood");
    Make();
    // Short phases without random spread let all sixteen pieces land within the 2 s simulated
    // below.
    lootData.lootDropOnSpendData.durationDrop = 0.05f;
    lootData.lootDropOnSpendData.durationDropRandom = 0.0f;
    lootData.lootDropOnSpendData.durationFlyToTarget = 0.05f;
    game::UiCurrencyView view;
    // A leftover count from an earlier flight; the call has to reset it to 0 before any piece
    // starts.
    view.ActivatedLootAnimationCount = 9;
    std::vector<int32_t> landed;
    int completes = 0;
    controller->SpendGradualResources(
        view, Amount(wood, 31), {3.0f, 0.1f, 3.0f}, nullptr,
        [&](game::UiCurrencyView &, game::LootAnimation &piece) {
            landed.push_back(piece.GetCurrencyAmount()->Amount());
        },
        [&](game::UiCurrencyView &) { ++completes; });
    EXPECT_EQ(view.ActivatedLootAnimationCount, 0);
    EXPECT_EQ(view.ItemCount, 2);
    Seconds(2.0f);
    EXPECT_EQ(landed, Repeat(2, 15, {1}));
    EXPECT_EQ(view.AccumulatedItemCount, 31);
    // ItemCount follows the size of the current piece: 2 at the start, 1 for the final remainder.
    EXPECT_EQ(view.ItemCount, 1);
    EXPECT_EQ(view.CompletedLootAnimationCount, 16);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Balance("Wood"), 0) << "a payment moves no balance itself";
}

// `units` are dropped in at most `maxInDrop` piles, and `piles` lists the expected sizes in
// creation order.
struct GroundCase {
    const char *name;
    int32_t units;
    int32_t maxInDrop;
    std::vector<int32_t> piles;

    // Makes gtest print the row's name in its messages instead of the bytes of the struct.
    friend void PrintTo(const GroundCase &row, std::ostream *out) { *out << row.name; }
};

// TEST_P needs both bases: the fixture for the service and the parameter interface for GetParam.
class DropLootInGroundPiles : public CurrencyFlights, public ::testing::WithParamInterface<GroundCase> {};

// The share per pile is units / maxInDrop, rounded by position counted from zero. 12 in 5 gives
// 2.4: even positions round to 2, odd ones go up to 3, so 2, 3, 2, 3 and the remaining 2.
TEST_P(DropLootInGroundPiles, RoundsHalfToEvenOnEvenPilesAndUpOnOdd) {
    const GroundCase &c = GetParam();
    const game::CurrencyData &wood = Define("Wood");
    Make();
    controller->DropLootInGround(Amount(wood, c.units), {0.0f, 1.0f, 0.0f}, true, c.maxInDrop);
    EXPECT_EQ(PieceUnits(0), c.piles);
}

// A pile never takes more than is left, so dropping can end early: 35 in 10 is 3.5, which becomes
// 4 both ways, and after eight piles only 3 units remain for a ninth. 25 in 10 is 2.5, where
// half-to-even gives 2 and rounding up gives 3. The row names become part of the test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DropLootInGroundPiles,
                         ::testing::Values(GroundCase{"twelve_in_5", 12, 5, {2, 3, 2, 3, 2}},
                                           GroundCase{"thirteen_in_5", 13, 5, {3, 3, 3, 3, 1}},
                                           GroundCase{"eleven_in_5", 11, 5, {2, 3, 2, 3, 1}},
                                           GroundCase{"twentyfive_in_10", 25, 10, {2, 3, 2, 3, 2, 3, 2, 3, 2, 3}},
                                           GroundCase{"thirtyfive_in_10", 35, 10, {4, 4, 4, 4, 4, 4, 4, 4, 3}},
                                           GroundCase{"sixteen_in_10", 16, 10, {2, 2, 2, 2, 2, 2, 2, 2}},
                                           GroundCase{"three_in_10", 3, 10, {1, 1, 1}},
                                           GroundCase{"zero_in_10", 0, 10, {}},
                                           GroundCase{"no_piles_allowed", 5, 0, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- reward bursts ----

TEST_F(CurrencyFlights, PlayerMainAddCurrencyFliesAtMostMaxLootCountWithoutRunningTotal) {
    // Fifty units but only ten pieces: without a running-total callback the number of pieces is
    // capped, and each piece plays one sound.
    const game::CurrencyData &coins = Define("Coins");
    Make();
    int completes = 0;
    controller->PlayerMainAddCurrency(Amount(coins, 50), {0.0f, 1.0f, 0.0f}, nullptr, [&] { ++completes; });
    Seconds(3.0f);
    EXPECT_EQ(made.size(), 10u);
    EXPECT_EQ(sounds, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Balance("Coins"), 0) << "the burst credits nothing";
}

// The running-total callback lifts the cap, so the total can rise by one with each of the fifty
// pieces.
TEST_F(CurrencyFlights, PlayerMainAddCurrencyWithRunningTotalFliesOnePiecePerUnit) {
    const game::CurrencyData &coins = Define("Coins");
    Make();
    std::vector<int32_t> totals;
    controller->PlayerMainAddCurrency(
        Amount(coins, 50), {0.0f, 1.0f, 0.0f}, nullptr, [] {}, [&](int32_t total) { totals.push_back(total); });
    // Twice the time of the capped burst, because five times as many pieces have to finish.
    Seconds(6.0f);
    EXPECT_EQ(made.size(), 50u);
    ASSERT_EQ(totals.size(), 50u);
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(totals[static_cast<size_t>(i)], i + 1);
}

// Callers may wait for the completion callback, so it has to come even if nothing flies, and not
// before the usual drop time has passed.
TEST_F(CurrencyFlights, PlayerMainAddCurrencyWithNoPiecesStillCompletesAfterTheDropDuration) {
    const game::CurrencyData &coins = Define("Coins");
    Make();
    struct Case {
        const char *name;
        int32_t units;
        int32_t maxLootCount;
    };
    for (const Case &c : {Case{"no units", 0, 10}, Case{"max loot count 0", 50, 0}}) {
        lootData.lootDropData.maxLootCount = c.maxLootCount;
        int completes = 0;
        controller->PlayerMainAddCurrency(Amount(coins, c.units), {}, nullptr, [&] { ++completes; });
        Seconds(0.6f);
        EXPECT_EQ(completes, 0) << c.name << ": before the 0.7 s drop duration";
        // Brings the simulated time to 0.75 s, just past the 0.7 s drop.
        Seconds(0.15f);
        EXPECT_EQ(completes, 1) << c.name;
        EXPECT_TRUE(made.empty()) << c.name;
    }
}

// ---- resource-panel credits ----

TEST_F(CurrencyFlights, KilledPanelFlightIsCreditedSilentlyAndUnconvertedAfterFiveSeconds) {
    game::CurrencyData &gold = Define("Gold");
    game::CurrencyData &gems = Define("Gems", R"({"itemFlyRate": 5, "convertOnPickup": true, "conversionRate": 0.5,
                                                  "poolCount": 3, "poolCreateAtStartCount": 3})");
    gems.SetConvertToCurrency(&gold);
    Make();
    // The pool is filled up front, so later checks compare with this count instead of zero.
    const size_t madeAtStart = made.size();
    controller->SpendToResourcePanel(Amount(gems, 12), nullptr).Kill();
    // Counts sounds from here on, so the check below covers only the late credit.
    sounds = 0;
    Frame();
    // Takes out all three pooled pieces; a piece lost with the killed timeline would force the
    // factory to make another.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(pool->SpawnLootAnimation(gems), nullptr);
    EXPECT_EQ(made.size(), madeAtStart) << "pieces that never start stay in the pool";
    // The timeout runs on the provider's clock, which is moved by hand: exactly 5.0 s must not
    // credit yet, 5.1 s must.
    timeProvider.Advance(5.0);
    Frame();
    EXPECT_EQ(Balance("Gems"), 0) << "5.0 s is not yet more than five seconds";
    timeProvider.Advance(0.1);
    Frame();
    EXPECT_EQ(Balance("Gems"), 12);
    EXPECT_EQ(Balance("Gold"), 0);
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(PendingCredits(), 0u);
}

// 12 units fly as 2, 5 and 5. Each landing credits its own units and removes its own pending
// entry, so no unit is left for the timeout to pay again.
TEST_F(CurrencyFlights, LandingCreditsItsPieceAndRemovesItsPendingCredit) {
    game::CurrencyData &wood = Define("Wood", R"({"itemFlyRate": 5, "poolCount": 3, "poolCreateAtStartCount": 3})");
    Make();
    const size_t madeAtStart = made.size();
    controller->SpendToResourcePanel(Amount(wood, 12), &leaderObject->GetTransform());
    EXPECT_EQ(PendingCredits(), 3u);
    Seconds(0.55f);
    EXPECT_EQ(credits, (std::vector<std::string>{"Wood 2"})) << "the first piece lands after its 0.5 s flight";
    EXPECT_EQ(PendingCredits(), 2u);
    Seconds(1.0f);
    EXPECT_EQ(Balance("Wood"), 12);
    EXPECT_EQ(PendingCredits(), 0u);
    EXPECT_EQ(made.size(), madeAtStart) << "pieces came from the warm pool";
    for (auto &piece : made) {
        ASSERT_TRUE(piece);
        EXPECT_FALSE(piece->GameObject().ActiveSelf()) << "every piece is back in its pool";
        EXPECT_EQ(piece->GameObject().GetTransform().Parent(), sceneConfig->PoolRoot());
    }
}

// Both pieces are still in flight when the clock passes five seconds, so the timeout pays all 10
// units; the landings that follow must find nothing left to credit.
TEST_F(CurrencyFlights, LandingAfterTheTimeoutCreditsNothingMore) {
    game::CurrencyData &wood = Define("Wood", R"({"itemFlyRate": 5})");
    Make();
    controller->SpendToResourcePanel(Amount(wood, 10), nullptr);
    timeProvider.Advance(5.1);
    Frame();
    EXPECT_EQ(Balance("Wood"), 10);
    Seconds(1.5f);
    EXPECT_EQ(Balance("Wood"), 10);
}

// A rate of 0 cannot divide the amount into pieces, so the units are credited directly with one
// sound, and the returned timeline is empty.
TEST_F(CurrencyFlights, ZeroFlyRateCreditsTheWholeAmountAtOnce) {
    game::CurrencyData &wood = Define("Wood", R"({"itemFlyRate": 0})");
    Make();
    // Has to exist before the call, or the warning would not be captured.
    engine::LogCapture log;
    engine::Sequence timeline = controller->SpendToResourcePanel(Amount(wood, 7), nullptr);
    EXPECT_EQ(Balance("Wood"), 7);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(PendingCredits(), 0u);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(timeline.Duration(), 0.0f);
    EXPECT_TRUE(log.Contains("Wood has fly rate 0")) << "the warning names the currency";
}

// ---- drop zones ----

TEST_F(CurrencyFlights, AddToDropZoneSavesOnlyPiecesThatFindASlot) {
    game::CurrencyData &wood = Define("Wood");
    Make();
    // The piles are saved in the level data, so the game data needs a level before anything is
    // dropped.
    gameData->LevelVo = std::make_shared<game::LevelVo>();
    FakeStockFormation formation;
    std::vector<engine::SceneObject *> anchors;
    for (int i = 0; i < 2; ++i) {
        auto &slot = *formation.slots.emplace_back(std::make_unique<game::StockData>());
        anchors.push_back(&scenes->CreateObject("Slot" + std::to_string(i)));
        // The slots stand 2 units apart, so a piece sent to the wrong anchor is caught by the
        // position check.
        anchors.back()->GetTransform().SetPosition({2.0f * static_cast<float>(i), 0.5f, 3.0f});
        slot.Indicator = &anchors.back()->GetTransform();
    }
    game::StockZone stock;
    // The key under which the stock's piles are stored and looked up again below.
    stock.GuidBuildingOwner = "farm";
    stock.stockFormation = &formation;
    game::TriggerZone zone;
    int completes = 0;
    int landings = 0;
    engine::SceneObject &source = scenes->CreateObject("Source");
    controller->AddToDropZone(
        zone, &stock, nullptr, &source.GetTransform(), Amount(wood, 4), [&] { ++completes; },
        [&](game::LootAnimation &) { ++landings; });
    Seconds(2.0f);
    auto *piles = gameData->LevelVo->CollectionStockZone->Find("farm");
    ASSERT_NE(piles, nullptr);
    EXPECT_EQ((*piles)->size(), 2u);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->GetTransform().Parent(), &anchors[0]->GetTransform());
    EXPECT_EQ(made[1]->GetTransform().Parent(), &anchors[1]->GetTransform());
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(made[i]->GetTransform().Parent(), nullptr) << "piece " << i << " has no slot";
        const glm::vec3 at = made[i]->GetTransform().Position();
        // The last anchor is at (2, 0.5, 3), so both surplus pieces end one unit above it, at (2,
        // 1.5, 3).
        EXPECT_NEAR(glm::distance(at, anchors[1]->GetTransform().Position() + glm::vec3(0, 1, 0)), 0.0f, 1e-3f)
            << "piece " << i << " flew to the last slot's anchor and stays";
    }
    EXPECT_EQ(landings, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(zone.ActivatedLootAnimationCount, 4);
}

// ---- given pieces ----

TEST_F(CurrencyFlights, GivenPiecesStartLastToFirstSkipDestroyedAndCompleteOnce) {
    game::CurrencyData &wood = Define("Wood");
    Make();
    lootData.lootDropOnSpendData.durationDropRandom = 0.0f;
    std::vector<engine::ObjectRef<game::LootAnimation>> pieces;
    for (int i = 0; i < 3; ++i)
        pieces.emplace_back(Piece(wood));
    for (auto &piece : pieces)
        piece->SetCurrencyAmount(Amount(wood, 1));
    // The names are copied beforehand, so the comparison does not depend on the pieces still
    // existing after the flight.
    const std::string first = pieces[0]->Name(), last = pieces[2]->Name();
    engine::Destroy(pieces[1]->GameObject());
    // Lets the destruction take effect; the assertion that follows confirms that the reference has
    // become false.
    Frame();
    ASSERT_FALSE(pieces[1]);
    game::TriggerZone zone;
    std::vector<std::string> started;
    int completes = 0;
    int landings = 0;
    engine::SceneObject &target = scenes->CreateObject("Target");
    controller->GetSetCurrencyLootListByZone(
        zone, pieces, &target.GetTransform(), true, [&] { ++completes; },
        [&](game::LootAnimation &piece) { started.push_back(piece.Name()); },
        [&](game::LootAnimation &) { ++landings; });
    EXPECT_TRUE(zone.CurrencyTween.has_value());
    Seconds(2.0f);
    EXPECT_EQ(started, (std::vector<std::string>{last, first}));
    EXPECT_EQ(zone.ActivatedLootAnimationCount, 2);
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(sounds, 2);
    EXPECT_FALSE(zone.CurrencyTween.has_value()) << "the zone's timeline is cleared when all landed";
}

// Stale counts on the view are reset when the flight is requested, then grow with each piece
// started and landed.
TEST_F(CurrencyFlights, CurrencyViewFlightCountsStartedAndLandedPieces) {
    game::CurrencyData &wood = Define("Wood");
    Make();
    std::vector<engine::ObjectRef<game::LootAnimation>> pieces;
    for (int i = 0; i < 3; ++i)
        pieces.emplace_back(Piece(wood));
    // Marks one piece as not to be destroyed; the flight has to lift this, or the piece would
    // outlive it.
    pieces[0]->SetBlockDestroy(true);
    game::UiCurrencyView view;
    view.CompletedLootAnimationCount = 5;
    int completes = 0;
    engine::SceneObject &target = scenes->CreateObject("Target");
    controller->DropCurrencyByLootListInCurrencyView(
        view, pieces, &target.GetTransform(), false, [](game::UiCurrencyView &, game::LootAnimation &) {},
        [&](game::UiCurrencyView &) { ++completes; });
    EXPECT_EQ(view.CompletedLootAnimationCount, 0);
    Seconds(2.0f);
    EXPECT_EQ(view.ActivatedLootAnimationCount, 3);
    EXPECT_EQ(view.CompletedLootAnimationCount, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(pieces[0]) << "the flight lets its pieces be destroyed";
}

// The spacing is 0.1 s unless the pieces together would exceed the 0.3 s limit. Four pieces would
// take 0.4 s, so they are spaced 0.075 s apart and start at 0, 0.075, 0.15 and 0.225 s.
TEST_F(CurrencyFlights, ZoneListSpacingShrinksToStartWithinMaxDropDuration) {
    game::CurrencyData &wood = Define("Wood");
    Make();
    lootData.maxDropDuration = 0.3f;
    struct Case {
        const char *name;
        int count;
        int startedBy023;
    };
    // Six pieces at 0.1 s would take 0.6 s: spaced 0.05 s instead. Two fit at 0.1 s.
    for (const Case &c : {Case{"six pieces", 6, 5}, Case{"two pieces", 2, 2}, Case{"four pieces", 4, 4}}) {
        std::vector<engine::ObjectRef<game::LootAnimation>> pieces;
        for (int i = 0; i < c.count; ++i)
            pieces.emplace_back(Piece(wood));
        game::TriggerZone zone;
        int started = 0;
        controller->GetSetCurrencyLootListByZone(
            zone, pieces, nullptr, false, {}, [&](game::LootAnimation &) { ++started; }, {}, false);
        Frame();
        EXPECT_EQ(started, 1) << c.name;
        // At 0.23 s the spacings can be told apart: with an unshortened 0.1 s, only three of the
        // four or six pieces would have started.
        Seconds(0.22f);
        EXPECT_EQ(started, c.startedBy023) << c.name << " started by 0.23 s";
        // Lets the remaining pieces finish before the next case begins.
        Seconds(1.0f);
    }
}

} // namespace
} // namespace loot_test
