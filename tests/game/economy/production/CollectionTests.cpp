/*
 * Drives the collection of a building's pile frame by frame and checks the pile, the balance, the
 * save and the zone's state against each other. A test builds its sites, calls Start, lays items,
 * places the leader in the zone and then advances time with Run or Tick. Wood is an ordinary
 * currency: items fly off newest first and are credited as they land. Meat is stacked: it goes
 * onto the leader's carried stack, without credit, completion or advert. The zone's tween and
 * sequence fields show whether a collection is holding it.
 */
#include "ProductionFixture.h"

namespace production_test {
namespace {

constexpr const char *kInterstitial = "interstitial ad_interstitial_event_resource_collected";

class Collection : public ProductionFixture {
protected:
    // A pile that production leaves alone: its cycle is far longer than any test.
    Site &Store(const std::string &name, int32_t limit = 10, int32_t level = 1) {
        return Producer(name, {0, 0, 0}, level, *wood, {1000.0f, 1000.0f, 1000.0f}, limit, 12);
    }
    // Subscribes to the ordinary collection's two events. It is called after Start and before the
    // leader steps in, so that no landing is missed. A stacked pile leaves both records empty.
    void Record() {
        collect->OnCollectFromStockFlyComplete()
            .Subscribe([this](const game::EventDataLootAnimationFlyComplete &e) {
                landed.push_back(e.LootAnimation->GetCurrencyAmount()->Amount());
            })
            .AddTo(taps);
        collect->OnCollectFromStockComplete().Subscribe([this](game::GameEntity *) { ++completions; }).AddTo(taps);
    }
    // Item number i is worth i, so an amount also tells the item's place: 1 is the oldest and
    // count the newest.
    void LayCounting(Site &site, int count) {
        for (int i = 1; i <= count; ++i)
            Lay(site, *wood, 1, i);
    }
    std::vector<int32_t> landed;
    int completions = 0;
};

TEST_F(Collection, LevelZeroOrAnEmptyPileStartsNothing) {
    Site &site = Store("Shed", 10, 0);
    Site &empty = Store("Empty");
    // The second site moves 10 units away, object and trigger both, so that standing in one zone
    // is not standing in the other.
    empty.object->GetTransform().SetPosition({10, 0, 0});
    empty.collect->GetTransform().SetPosition({10, 0, 0});
    Start();
    Record();
    LayCounting(site, 2);
    StandIn(*site.collect);
    Run(0.5f);
    StandIn(*empty.collect);
    Run(0.5f);
    EXPECT_EQ(site.Pile(), 2);
    EXPECT_TRUE(landed.empty());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Collection, AnOrdinaryPileFliesNewestFirstCreditsEachItemAndEndsOnce) {
    Site &site = Store("Shed");
    Start();
    Record();
    std::vector<int32_t> collected;
    site.collection->OnCollectCurrency()
        .Subscribe([&](const game::CurrencyAmountPtr &a) { collected.push_back(a->Amount()); })
        .AddTo(taps);
    LayCounting(site, 6);
    StandIn(*site.collect);
    Run(2.0f);
    EXPECT_EQ(landed, (std::vector<int32_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(collected, landed);
    // 6 + 5 + 4 + 3 + 2 + 1 is 21, so each item was credited once.
    EXPECT_EQ(Balance("Wood"), 21);
    EXPECT_EQ(site.Pile(), 0);
    EXPECT_EQ(Saved(site), 0u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Count(kInterstitial), 1u);
    EXPECT_FALSE(site.collect->CurrencyTween.has_value());
}

TEST_F(Collection, AStackedPileFillsTheCarriedStackToItsRoomWithoutAnAdvert) {
    Site &site = Store("Farm");
    Start();
    Record();
    Lay(site, *meat, 6);
    // Seven items on a stack of ten leave room for three. Of the six meat items three are taken,
    // and three stay on the pile and in the save.
    Carry(*wood, {1, 1, 1, 1, 1, 1, 1});
    StandIn(*site.collect);
    Run(2.0f);
    EXPECT_EQ(stackLeader.Stack().size(), 10u);
    EXPECT_EQ(site.Pile(), 3);
    EXPECT_EQ(Saved(site), 3u);
    EXPECT_EQ(Balance("Meat"), 0);
    EXPECT_TRUE(landed.empty());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Collection, AFullStackStartsNothingAndLeavesTheZoneFree) {
    Site &site = Store("Farm");
    Start();
    Lay(site, *meat, 3);
    Carry(*wood, std::vector<int32_t>(10, 1));
    StandIn(*site.collect);
    Run(1.0f);
    EXPECT_EQ(site.Pile(), 3);
    // A start that moved nothing must leave both fields empty, or the zone would stay blocked.
    EXPECT_FALSE(site.collect->CurrencyTween.has_value());
    EXPECT_FALSE(site.collect->DropInPlayerSequence.has_value());
}

TEST_F(Collection, AProducedItemInFlightHoldsTheCollection) {
    Site &site = Producer("Mill", {0, 0, 0}, 1, *wood, {0.3f, 0.3f, 0.3f}, 10);
    Start();
    StandIn(*site.collect);
    bool sawFlight = false;
    for (int frame = 0; frame < 100 && Balance("Wood") == 0; ++frame) {
        Tick();
        // These three conditions pick out the flight: the item already counts for the pile but is
        // not yet in the save. Collecting it then would take something that has not landed.
        if (site.collect->CurrencyTween && site.Pile() == 1 && Saved(site) == 0) {
            sawFlight = true;
            EXPECT_FALSE(site.collect->DropInPlayerSequence.has_value()) << "frame " << frame;
        }
    }
    // Without this check the test would pass even if no frame had caught an item in flight.
    EXPECT_TRUE(sawFlight);
    Run(1.0f);
    EXPECT_GE(Balance("Wood"), 1) << "the item is collected once it has landed";
}

TEST_F(Collection, MovingOnAfterThreeLaunchesKeepsTheRestOnThePileAndInTheSave) {
    Site &site = Store("Shed");
    Start();
    Record();
    LayCounting(site, 6);
    StandIn(*site.collect);
    // Launches are counted here, not landings, so the leader leaves while items may still be in
    // the air. Those three land and are credited; the other three stay.
    while (site.collect->ActivatedLootAnimationCount < 3)
        Tick();
    Leave();
    Run(1.0f);
    EXPECT_EQ(landed, (std::vector<int32_t>{6, 5, 4}));
    EXPECT_EQ(site.Pile(), 3);
    EXPECT_EQ(Saved(site), 3u);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(site.collect->CurrencyTween.has_value()) << "the zone is free for the next stop";
}

TEST_F(Collection, TheFullMarkerFollowsTheLimit) {
    Site &site = Store("Shed", 5);
    Start();
    Lay(site, *wood, 4);
    Tick();
    EXPECT_FALSE(site.marker->IsShow());
    Lay(site, *wood, 1);
    Tick();
    EXPECT_TRUE(site.marker->IsShow());
    // The slot is freed before the entry is removed, because after the removal back() would name a
    // different item.
    site.formation->FreeItem(*site.formation->lootAnimations.back());
    site.formation->RemoveLootAnimation(*site.formation->lootAnimations.back());
    Tick();
    EXPECT_FALSE(site.marker->IsShow());
}

TEST_F(Collection, ARestoreMakesItemsUpToTheLimitAndKeepsEveryKnownEntryUntilTheNextCollection) {
    Site &site = Store("Shed", 8);
    Start();
    auto saved = game::NewList<game::CurrencyAmountPtr>();
    for (int i = 0; i < 12; ++i)
        saved->push_back(Amount(*wood, 1));
    // The entry has an id but no currency behind it. With it and the null entry the list has 14
    // entries, of which 12 survive.
    auto unknown = std::make_shared<game::CurrencyAmount>(nullptr, 3);
    unknown->SetId("Amber");
    saved->insert(saved->begin() + 2, unknown);
    saved->insert(saved->begin() + 3, nullptr);
    // The guid is copied first, because the restore replaces the amounts in this same list.
    const std::string firstGuid = (*saved)[0]->Guid();
    collectionSetup->SetCollectionStockZoneData(site.Entity(), saved);
    EXPECT_EQ(site.Pile(), 8);
    ASSERT_EQ(saved->size(), 12u) << "an unknown currency and an empty entry leave the save";
    EXPECT_NE((*saved)[0]->Guid(), firstGuid) << "fresh amounts";
    EXPECT_EQ(site.formation->lootAnimations.front()->GetCurrencyAmount(), (*saved)[0])
        << "items share the save's amounts";

    (*gameData->LevelVo->CollectionStockZone)[site.view->Guid()] = saved;
    StandIn(*site.collect);
    Run(2.0f);
    // Twelve entries remain but the limit allows eight items, so 8 is credited and the other four
    // entries bring nothing.
    EXPECT_EQ(Balance("Wood"), 8);
    EXPECT_EQ(Saved(site), 0u) << "the entries without an item go with the collection";
}

TEST_F(Collection, ASaveWrittenMidCollectionHoldsTheCreditsAndOnlyTheItemsLeft) {
    Site &site = Store("Shed");
    Start();
    LayCounting(site, 6);
    StandIn(*site.collect);
    while (site.collect->CompletedLootAnimationCount < 2)
        Tick();
    // The newest two items are credited with 11, and the save keeps 1 to 4, worth 10. Together
    // they make the full 21, so no item is lost or counted twice if the game is loaded from here.
    EXPECT_EQ(Balance("Wood"), 6 + 5);
    ASSERT_EQ(Saved(site), 4u);
    std::vector<int32_t> left;
    for (const auto &entry : *gameData->LevelVo->CollectionStockZone->Find(site.view->Guid())->get())
        left.push_back(entry->Amount());
    EXPECT_EQ(left, (std::vector<int32_t>{1, 2, 3, 4}));
}

} // namespace
} // namespace production_test
