/*
 * Checks two queries of the buildings provider over a given list of trade tents: the tent with the
 * shortest queue that can still take a customer, and the first tent with a queue lacking a seller.
 * The helpers turn a short spec into a building, its queue and its market rows, then pass the
 * tents as object references. Both queries skip tents that are unbuilt, flagged or gone. The first
 * also needs a market row for the tent's level and a free place within that row's queue size.
 */
#include "ProvidersFixture.h"

#include "engine/kernel/Log.h"

using namespace game;
using namespace providers_test;

namespace {

// A trade tent whose shortest queue holds `queued` characters and whose
// first `taken` of `places` places are taken, with market rows by level.
struct TentSpec {
    const char *name;
    // With these defaults a tent is a valid candidate: built, with three free places and a market
    // size of 3. Each test then overrides only the fields it is about.
    int32_t level = 1;
    int queued = 0;
    int places = 3;
    int taken = 0;
    std::map<int32_t, int32_t> maximumQueueSizeByLevel = {{1, 3}, {2, 3}};
};

class TradeTentQueriesTest : public ProvidersFixture {
protected:
    std::vector<std::unique_ptr<CharacterFormation>> _formations;
    TestCharacter *_customer = nullptr;

    // The queue length and the taken places are set apart from each other, so a test can have an
    // empty queue with no free place. The taken count must not exceed the places, since it indexes
    // into them.
    CharacterFormation &Formation(int queued, int places, int taken) {
        // One character, made on first use, fills the taken places of every queue in the test.
        if (_customer == nullptr)
            _customer = &SpawnCharacter("Customer", std::nullopt);
        _formations.push_back(std::make_unique<CharacterFormation>());
        CharacterFormation &formation = *_formations.back();
        formation.Character.resize(static_cast<size_t>(queued));
        formation.Items.resize(static_cast<size_t>(places));
        for (int i = 0; i < taken; ++i)
            formation.Items[static_cast<size_t>(i)].Character = _customer->view.get();
        return formation;
    }
    // Every built level's entry takes the tent's one queue.
    OcTradeTent &Tent(const TentSpec &wanted, bool spawn = true) {
        TestBuilding &building = NewBuilding<OcTradeTent>(wanted.name, wanted.level);
        CharacterFormation &queue = Formation(wanted.queued, wanted.places, wanted.taken);
        // An unbuilt tent still gets one entry, since max(0, 1) is 1, so QueueOf can read the
        // first entry at any level.
        const std::vector<CharacterFormation *> queues(static_cast<size_t>(std::max(wanted.level, 1)), &queue);
        OcTradeTent &tent = MakeTent(building, queues, wanted.maximumQueueSizeByLevel);
        if (spawn)
            Spawn(building);
        return tent;
    }
    static CharacterFormation *QueueOf(const OcTradeTent &tent) { return tent.LevelData()[0].CharacterFormation(); }
    // Keeps the order of the arguments, which decides ties between equal queues. A null tent
    // becomes an empty reference.
    static std::vector<engine::ObjectRef<OcTradeTent>> List(std::initializer_list<OcTradeTent *> tents) {
        std::vector<engine::ObjectRef<OcTradeTent>> list;
        for (OcTradeTent *tent : tents)
            list.emplace_back(tent);
        return list;
    }
};

} // namespace

TEST_F(TradeTentQueriesTest, MinOrderTentAnswersNothingWithoutABuiltLiveTent) {
    EXPECT_EQ(buildings.GetMinOrderTradeTent({}), nullptr);

    OcTradeTent &unbuilt = Tent({.name = "Unbuilt", .level = 0});
    OcTradeTent &flagged = Tent({.name = "Flagged"});
    OcTradeTent &noEntity = Tent({.name = "NoEntity"}, false);
    OcTradeTent &gone = Tent({.name = "Gone"});
    // Tent returns the component and not its building, so the building is taken as the last one
    // added. This must come before another Tent call.
    _buildings.back()->object->exists = false;
    flagged.Entity()->isDestroyed(true);
    // The list is filled while this tent lives and the tent is freed afterwards, so one reference
    // outlives its object. The null entry covers a reference that never had one.
    auto destroyed = std::make_unique<OcTradeTent>();
    auto list = List({&unbuilt, &flagged, &noEntity, &gone, destroyed.get(), nullptr});
    destroyed.reset();

    EXPECT_EQ(buildings.GetMinOrderTradeTent(list), nullptr);
    CharacterFormation *formation = nullptr;
    EXPECT_EQ(buildings.GetTradeTentWithoutSeller(list, formation), nullptr);
}

TEST_F(TradeTentQueriesTest, MinOrderTentNeedsAFreePlaceWithinTheMarketQueueSize) {
    struct Row {
        const char *name;
        TentSpec tent;
        bool isCandidate;
    };
    // The index of the first free place must lie below the market size. With size 3, two taken
    // places give index 2, which is accepted; three give index 3, which is refused although later
    // places are empty. In row H the size 3 of level 2 accepts index 2, where the size 1 of level
    // 1 would refuse it.
    const std::vector<Row> rows = {
        {"free place at index 0", {.name = "A", .places = 3, .taken = 0}, true},
        {"free place at the last allowed index", {.name = "B", .places = 5, .taken = 2}, true},
        {"free place at maximumQueueSize", {.name = "C", .places = 5, .taken = 3}, false},
        {"free place beyond maximumQueueSize", {.name = "D", .places = 6, .taken = 4}, false},
        {"every place taken", {.name = "E", .places = 2, .taken = 2}, false},
        {"no places at all", {.name = "F", .places = 0}, false},
        {"queue size 0 allows nothing", {.name = "G", .maximumQueueSizeByLevel = {{1, 0}}}, false},
        {"the row of the tent's level decides",
         {.name = "H", .level = 2, .taken = 2, .maximumQueueSizeByLevel = {{1, 1}, {2, 3}}},
         true},
        // A level the market has no row for must not be read.
        {"no market row for the level", {.name = "I", .level = 4}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Tents of earlier rows stay in the world, but the query sees only the list it is given.
        OcTradeTent &tent = Tent(row.tent);
        EXPECT_EQ(buildings.GetMinOrderTradeTent(List({&tent})), row.isCandidate ? &tent : nullptr);
    }
}

TEST_F(TradeTentQueriesTest, MinOrderTentPicksTheShortestQueueAndTheFirstOfEqualOnes) {
    // Has the shortest queue of all but no free place, so it must lose to longer queues that can
    // take someone.
    OcTradeTent &full = Tent({.name = "Full", .queued = 0, .places = 1, .taken = 1});
    OcTradeTent &long1 = Tent({.name = "Long", .queued = 2});
    OcTradeTent &shortA = Tent({.name = "ShortA", .queued = 1});
    OcTradeTent &shortB = Tent({.name = "ShortB", .queued = 1});
    OcTradeTent &missingRow = Tent({.name = "MissingRow", .level = 7, .queued = 0});

    // The given list's order decides ties, not the group's.
    EXPECT_EQ(buildings.GetMinOrderTradeTent(List({&full, &long1, &shortB, &shortA})), &shortB);
    EXPECT_EQ(buildings.GetMinOrderTradeTent(List({&shortA, &shortB})), &shortA);
    EXPECT_EQ(buildings.GetMinOrderTradeTent(List({&long1, &shortA})), &shortA) << "a later, shorter queue replaces";
    // A tent without a market row is skipped, even with the shortest queue.
    EXPECT_EQ(buildings.GetMinOrderTradeTent(List({&missingRow, &long1})), &long1);

    OcTradeTent &noQueue = Tent({.name = "NoQueue"});
    // The tent is built and has a market row, yet no entry for its level, so it must be skipped
    // and not read out of bounds.
    noQueue.levelData.clear();
    EXPECT_EQ(buildings.GetMinOrderTradeTent(List({&noQueue})), nullptr);
}

TEST_F(TradeTentQueriesTest, TentWithoutSellerGivesTheFirstUnservedQueue) {
    // Owned by a pointer so that the test can destroy the seller midway.
    auto seller = std::make_unique<CcSeller>();
    OcTradeTent &unbuilt = Tent({.name = "Unbuilt", .level = 0});
    OcTradeTent &served = Tent({.name = "Served"});
    OcTradeTent &mixed = Tent({.name = "Mixed", .level = 2});
    QueueOf(served)->SetSeller(seller.get());
    CharacterFormation &servedQueue = Formation(0, 3, 0);
    servedQueue.SetSeller(seller.get());
    CharacterFormation &freeQueue = Formation(0, 3, 0);
    // The first entry is served and the second is free, so the answer has to come from the second,
    // which is also the entry for the tent's level 2.
    mixed.levelData[0].characterFormation = &servedQueue;
    mixed.levelData[1].characterFormation = &freeQueue;
    // Without a seller, this queue would be the first match; only the tent's level 0 keeps it out.
    QueueOf(unbuilt)->Seller = {};

    // Starts at a wrong queue, so the check fails if the query leaves the output untouched.
    CharacterFormation *formation = &servedQueue;
    EXPECT_EQ(buildings.GetTradeTentWithoutSeller(List({&unbuilt, &served, &mixed}), formation), &mixed);
    EXPECT_EQ(formation, &freeQueue);

    formation = &freeQueue;
    EXPECT_EQ(buildings.GetTradeTentWithoutSeller(List({&unbuilt, &served}), formation), nullptr);
    EXPECT_EQ(formation, nullptr) << "every queue served: the formation is reset to nothing";

    // A seller whose object is gone no longer serves the queue.
    seller.reset();
    EXPECT_EQ(buildings.GetTradeTentWithoutSeller(List({&served}), formation), &served);
    EXPECT_EQ(formation, QueueOf(served));
}
