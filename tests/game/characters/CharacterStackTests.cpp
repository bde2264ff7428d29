// The carried stack: columns on the stack root, room with items in flight,
// the timed unloads and the stock-pile loads and unloads.

#include "CharacterViewFixture.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace character_test {
namespace {

using ::testing::ElementsAre;

// A pile of slots with the formation's operations, as the battle side builds them.
class TestFormation : public game::StockFormation {
public:
    // Left null, nothing is recorded. MakePile points it at the fixture's journal, while a
    // formation added by hand stays silent.
    std::vector<std::string> *journal = nullptr;
    // Slots are searched in order, so the lowest empty one is filled first. A full pile gives
    // null, and callers have to handle that.
    game::StockData *GetFreeItem() override {
        for (game::StockData &slot : items) {
            if (!slot.LootAnimation)
                return &slot;
        }
        return nullptr;
    }
    // An item on the pile is entered twice, in its slot and at the end of lootAnimations. The list
    // therefore keeps the order of arrival, which is what the loading tests mean by oldest and
    // newest.
    void Add(game::LootAnimation &piece, game::StockData &slot) override {
        slot.LootAnimation = &piece;
        lootAnimations.emplace_back(&piece);
    }
    // Parenting to the slot's anchor is the only placement done here, so a test can tell that an
    // item was laid down by looking at its parent.
    void SetPositionInStock(game::LootAnimation &piece, game::StockData &slot) override {
        piece.GetTransform().SetParent(slot.Indicator.Get(), false);
    }
    // Empties the slot but leaves the item in lootAnimations. An item is fully off the pile only
    // after RemoveLootAnimation has run as well.
    void FreeItem(game::LootAnimation &piece) override {
        for (game::StockData &slot : items) {
            if (slot.LootAnimation.Get() == &piece)
                slot.LootAnimation.Reset();
        }
    }
    // The counterpart of FreeItem: drops the list entry and leaves the slot untouched.
    void RemoveLootAnimation(game::LootAnimation &piece) override {
        std::erase_if(lootAnimations, [&piece](const auto &ref) { return ref.Get() == &piece; });
    }
    // Moves nothing and only notes the call, so the tests check that a new layout was asked for,
    // not what it looks like.
    void ReapplyItems() override {
        if (journal != nullptr)
            journal->push_back("reapply");
    }
};

class StackFixture : public CharacterViewFixture {
protected:
    // The two kinds differ in height, 0.4 against 0.3, and only the log rotates, so a position or
    // a facing shows whose settings were applied.
    StackFixture() {
        box.sizeInStack = 0.4f;
        box.lootFlyToResourceData.durationDrop = 0.25f;
        log.sizeInStack = 0.3f;
        log.shouldRotateInStack = true;
        log.lootFlyToResourceData.durationDrop = 0.25f;
    }

    // A unit whose stack root stands one unit above it; MaxStack from the definition.
    TestCharacterView &Carrier(const std::string &name, int32_t maxStack, bool isLeader = false) {
        // The definition is the one that all units of the fixture point to. A second Carrier call
        // in the same test rewrites the limit in the first unit's definition too.
        data.maxStack = maxStack;
        UnitOptions options;
        options.isLeader = isLeader;
        // MakeUnit is used instead of Unit so that the stack root is in place before Inject runs.
        // The unit is never passed to the factory, so these tests work on an injected but not
        // started view.
        TestCharacterView &view = MakeUnit(name, options);
        engine::SceneObject &root = scenes->CreateObject("StackRoot");
        root.GetTransform().SetParent(&view.GetTransform(), false);
        root.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        view.stackRoot = &root.GetTransform();
        Inject(view);
        return view;
    }
    // Makes a loose item worth 1 of the currency, with no owner and no place in a stack. Only the
    // bus and the pools are real; the other collaborators are null. The loot settings go in by
    // address and must outlive the item.
    game::LootAnimation &Item(game::CurrencyData &currency, const game::LootData &loot) {
        engine::SceneObject &object = scenes->CreateObject(currency.Id() + " item");
        auto &item = object.AddComponent<game::LootAnimation>();
        item.Construct(bus, nullptr, pools.get(), nullptr, nullptr, nullptr, nullptr);
        item.SetData(&loot, nullptr);
        item.SetCurrencyAmount(std::make_shared<game::CurrencyAmount>(&currency, 1));
        return item;
    }
    // An item that flew into the unit's stack and arrived.
    game::LootAnimation &Carry(game::CharacterView &view, game::CurrencyData &currency, const game::LootData &loot) {
        game::LootAnimation &item = Item(currency, loot);
        item.SetOwnerCharacterView(&view);
        item.SetShouldStack(true);
        // Same order as a real flight: the place is reserved at the start and given back on
        // arrival, so a finished Carry leaves the number of reserved places unchanged.
        view.ReserveStackPlace(item);
        view.StackLootAnimation(item);
        return item;
    }
    // Does not ask CanStack, so the caller has to keep the count within the unit's maxStack.
    void CarryMany(game::CharacterView &view, int count) {
        for (int i = 0; i < count; ++i)
            Carry(view, *gold, box);
    }
    // Plain pointers into one scene object. The scene owns the components, so a Pile can be copied
    // freely but must not be used after the scenes are gone.
    struct Pile {
        game::TriggerZone *zone = nullptr;
        game::StockZone *stock = nullptr;
        TestFormation *formation = nullptr;
    };
    Pile MakePile(int slots) {
        Pile pile;
        engine::SceneObject &object = scenes->CreateObject("Pile");
        pile.zone = &object.AddComponent<game::TriggerZone>();
        pile.stock = &object.AddComponent<game::StockZone>();
        // The load tests pass this same id, and it comes back in the cleared entries, as in
        // "sawmill Wood".
        pile.stock->SetGuidBuildingOwner("sawmill");
        pile.formation = &object.AddComponent<TestFormation>();
        pile.formation->journal = &journal;
        // Each slot gets its own anchor object, so the parent of a landed item tells which slot it
        // lies in.
        for (int i = 0; i < slots; ++i) {
            engine::SceneObject &anchor = scenes->CreateObject("Slot");
            anchor.GetTransform().SetParent(&object.GetTransform(), false);
            pile.formation->items.push_back({});
            pile.formation->items.back().Indicator = &anchor.GetTransform();
        }
        pile.stock->stockFormation = pile.formation;
        return pile;
    }
    // Puts items on the pile as if they had landed there.
    void Fill(Pile &pile, game::CurrencyData &currency, int count) {
        // The free slot is dereferenced unchecked, so count must not exceed the free slots. The
        // items are only booked, not moved to their anchors.
        for (int i = 0; i < count; ++i)
            pile.formation->Add(Item(currency, box), *pile.formation->GetFreeItem());
    }
    // Counts occupied slots, not entries of lootAnimations, so a test can check both halves of the
    // formation's records separately.
    int Slotted(const Pile &pile) const {
        return static_cast<int>(std::count_if(pile.formation->items.begin(), pile.formation->items.end(),
                                              [](const game::StockData &slot) { return slot.LootAnimation; }));
    }
    // A second name for the fixture's currency controller, the object that the scope binds. It
    // stays reachable inside helpers whose parameter is also called currency.
    ZoneCurrency &zoneCurrency = currency;
    // Fixture members rather than locals, because Item hands their addresses to the items.
    game::LootData box;
    game::LootData log;
};

using Stack = StackFixture;

TEST_F(Stack, TheEleventhItemOpensASecondColumnSetBackAtItsOwnHeight) {
    TestCharacterView &view = Carrier("Leader", 20, true);
    const glm::vec3 root = view.stackRoot->Position();
    CarryMany(view, 10);
    // An item rests its own height above what lies below it, so ten boxes of 0.4 put the tenth 4.0
    // above the root.
    EXPECT_NEAR(view.Stack()[9]->GetTransform().Position().y, root.y + 10 * 0.4f, 1e-4f) << "the first column";
    game::LootAnimation &eleventh = Carry(view, *wood, log);
    const glm::vec3 at = eleventh.GetTransform().Position();
    EXPECT_NEAR(at.y, root.y + 0.3f, 1e-4f) << "its own sizeInStack above the root";
    EXPECT_NEAR(at.z, root.z - 0.5f, 1e-4f) << "one stackElementWidth behind";
    EXPECT_EQ(eleventh.GetTransform().Parent(), view.stackRoot.Get());
    // Both vectors have length one, so a dot product of 1 means the same direction. The log faces
    // along the root's up axis, the box below along its right axis.
    EXPECT_NEAR(glm::dot(eleventh.GetTransform().Forward(), view.stackRoot->Up()), 1.0f, 1e-4f)
        << "a rotating item points up the stack";
    EXPECT_NEAR(glm::dot(view.Stack()[0]->GetTransform().Forward(), view.stackRoot->Right()), 1.0f, 1e-4f);
}

TEST_F(Stack, ItemsInFlightCountAgainstTheRoomAndTheLeadersFullStackShowsItsIndicator) {
    TestCharacterView &view = Carrier("Leader", 5, true);
    CarryMany(view, 3);
    game::LootAnimation &first = Item(*gold, box);
    game::LootAnimation &second = Item(*gold, box);
    view.ReserveStackPlace(first);
    view.ReserveStackPlace(second);
    EXPECT_FALSE(view.CanStack()) << "3 carried and 2 in flight of 5";
    // Cleared so that only what the next arrival causes is compared.
    journal.clear();
    // One flight becomes a carried item: 4 carried and 1 in flight still make 5, so the stack
    // counts as full although a place is physically empty.
    view.StackLootAnimation(first);
    EXPECT_EQ(view.ReservedCount(), 1u) << "the arrival releases its place";
    EXPECT_THAT(journal, ElementsAre("stack indicator shown")) << "full, counting the item still in flight";
    journal.clear();
    view.HideMaxStackIndicator();
    EXPECT_THAT(journal, ElementsAre("stack indicator hidden"));
    journal.clear();
    // With a limit of 1 a single item fills this stack, the same condition that showed the
    // indicator for the leader.
    TestCharacterView &bot = Carrier("Harvester", 1);
    CarryMany(bot, 1);
    bot.HideMaxStackIndicator();
    EXPECT_TRUE(journal.empty()) << "only the leader has the indicator";
}

TEST_F(Stack, CurrencyLookupsAreNewestFirstInOneReusedList) {
    TestCharacterView &view = Carrier("Leader", 10, true);
    game::LootAnimation &a = Carry(view, *gold, box);
    Carry(view, *wood, log);
    game::LootAnimation &c = Carry(view, *gold, box);
    const auto &golds = view.GetLootAnimationsFromStackByCurrencyId("Gold");
    EXPECT_THAT(golds, ElementsAre(&c, &a));
    // This call overwrites the list that golds refers to, so the gold result has to be checked
    // before it. Code that needs two results at once must copy the first.
    const auto &woods = view.GetLootAnimationsFromStackByCurrencyId("Wood");
    EXPECT_EQ(&golds, &woods) << "the same list object";
    EXPECT_EQ(woods.size(), 1u);
    // Taken from the middle, the rest lies down again.
    view.RemoveLootFromStack(*woods.front());
    // With the log gone, c is the second box on the root: 2 times 0.4 gives the expected 0.8.
    view.ReApplyStack();
    EXPECT_NEAR(c.GetTransform().Position().y, view.stackRoot->Position().y + 0.8f, 1e-4f);
}

// One row of the spacing table. Both counts are totals of items gone since the start, not items
// per frame.
struct DropCase {
    const char *name;
    int items;
    int afterOneFrame;    // handled after 0.125 s
    int afterThreeFrames; // after 0.375 s
};
// GoogleTest finds this by argument type, so it must stay in the namespace of DropCase. Failures
// then print the row's name instead of raw bytes.
void PrintTo(const DropCase &c, std::ostream *os) {
    *os << c.name;
}

class DropLootSpacing : public Stack, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropLootSpacing, SpacesTheItemsByTheDropDurationButAtMostATenthOfASecond) {
    const DropCase &c = GetParam();
    TestCharacterView &view = Carrier("Leader", 30, true);
    CarryMany(view, c.items);
    // Remembered before the unload because the stack gives the item up. Afterwards the pointer is
    // only compared, never followed, so it does not matter whether the item still exists.
    game::LootAnimation *newest = view.Stack().back().Get();
    view.DropLoot(glm::vec3(5.0f, 0.0f, 0.0f));
    // The unit is busy as soon as DropLoot returns, before a frame has run.
    EXPECT_FALSE(view.CanDrop()) << "one unload at a time";
    Step();
    EXPECT_EQ(c.items - static_cast<int>(view.Stack().size()), c.afterOneFrame);
    EXPECT_TRUE(std::none_of(view.Stack().begin(), view.Stack().end(), [newest](const auto &ref) {
        return ref.Get() == newest;
    })) << "newest first";
    StepSeconds(0.25);
    EXPECT_EQ(c.items - static_cast<int>(view.Stack().size()), c.afterThreeFrames);
    // Ample time for the longer row: twenty releases 0.05 s apart take about one second.
    StepSeconds(2.0);
    EXPECT_TRUE(view.IsEmptyStack());
    EXPECT_FALSE(view.IsDropping());
}

// Twenty items fit a release every 0.05 s from time zero: 0, 0.05 and 0.10 make 3 by 0.125 s, and
// those up to 0.35 make 8 by 0.375 s. Five items run into the cap of 0.1 s: 0 and 0.1 make 2, then
// 0.2 and 0.3 make 4.
INSTANTIATE_TEST_SUITE_P(Table, DropLootSpacing,
                         ::testing::Values(DropCase{"TwentyAtAFiftieth", 20, 3, 8}, DropCase{"FiveAtATenth", 5, 2, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

// Built on the plain fixture, so the unit comes from Unit, and the stack root is attached only
// after injection.
TEST_F(CharacterViewFixture, UnloadingIntoThePanelCreditsEachItemAndAsksForTheInterstitialOnce) {
    data.maxStack = 10;
    TestCharacterView &view = Unit("Leader", UnitOptions{.isLeader = true});
    engine::SceneObject &root = scenes->CreateObject("StackRoot");
    root.GetTransform().SetParent(&view.GetTransform(), false);
    view.stackRoot = &root.GetTransform();
    game::LootData loot;
    loot.lootFlyToResourceData.durationDrop = 0.25f;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject &object = scenes->CreateObject("Gold item");
        auto &item = object.AddComponent<game::LootAnimation>();
        item.Construct(bus, nullptr, pools.get(), nullptr, nullptr, nullptr, nullptr);
        item.SetData(&loot, nullptr);
        item.SetCurrencyAmount(std::make_shared<game::CurrencyAmount>(gold, 2));
        item.SetShouldStack(true);
        item.SetOwnerCharacterView(&view);
        // No place was reserved for these items; stacking has to work without a reservation too.
        view.StackLootAnimation(item);
    }
    journal.clear();
    // Without a target position the items go to the resource panel.
    view.DropLoot();
    StepSeconds(2.0);
    // Three entries of 2 each, not one sum of 6: every item is credited on its own, whereas the
    // interstitial is asked for once per unload.
    ASSERT_EQ(currency.added.size(), 3u);
    for (const auto &added : currency.added) {
        EXPECT_EQ(added.amount->Amount(), 2);
        EXPECT_TRUE(added.playSound);
        EXPECT_FALSE(added.skipConverted);
        EXPECT_FALSE(added.skipSendAnalytics);
    }
    EXPECT_TRUE(view.IsEmptyStack());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SignalShowInterstitial ad_interstitial_resource_converted"),
              1);
    view.DropLootInResourcePanel(nullptr); // nothing for a missing item
}

TEST_F(Stack, UnloadingIntoAPileSavesOneEntryPerLandedItem) {
    TestCharacterView &bot = Carrier("Harvester", 10);
    CarryMany(bot, 4);
    Pile pile = MakePile(6);
    std::optional<engine::Sequence> sequence = bot.DropLootInStockZone(3, *pile.zone, *pile.stock);
    ASSERT_TRUE(sequence.has_value());
    EXPECT_TRUE(pile.zone->CurrencyTween.has_value());
    // The slots are taken when the flights start, not when they land, so another flight cannot be
    // given the same ones in the meantime.
    EXPECT_EQ(Slotted(pile), 3);
    EXPECT_TRUE(zoneCurrency.saved.empty()) << "saved on arrival";
    // Flights finish only when the test says so, which lets it look at the state before and after
    // landing.
    zoneCurrency.LandAll();
    EXPECT_EQ(zoneCurrency.saved.size(), 3u);
    EXPECT_EQ(bot.Stack().size(), 1u);
    EXPECT_FALSE(pile.zone->CurrencyTween.has_value()) << "the completion clears the zone's mark";
    EXPECT_EQ(pile.formation->lootAnimations.front()->GetTransform().Parent(),
              pile.formation->items[0].Indicator.Get());
}

// Each row unloads from 4 carried items into a pile of 5 slots. The expected number is the
// smallest of dropCount, freeSlots and 4, and never below zero.
struct PileMendCase {
    const char *name;
    int freeSlots;
    int dropCount;
    int expectTaken;
};
void PrintTo(const PileMendCase &c, std::ostream *os) {
    *os << c.name;
}

class PileUnloadBounds : public Stack, public ::testing::WithParamInterface<PileMendCase> {};

TEST_P(PileUnloadBounds, OnlyWhatThePileHoldsLeavesTheStackAndOnlyThatIsSaved) {
    const PileMendCase &c = GetParam();
    TestCharacterView &bot = Carrier("Harvester", 10);
    CarryMany(bot, 4);
    Pile pile = MakePile(5);
    // Wood fills the slots that should not be free: two free slots of five means three pieces laid
    // down first.
    Fill(pile, *wood, 5 - c.freeSlots);
    std::optional<engine::Sequence> sequence = bot.DropLootInStockZone(c.dropCount, *pile.zone, *pile.stock);
    // When nothing can move there is no sequence at all, so callers must test the result before
    // using it.
    EXPECT_EQ(sequence.has_value(), c.expectTaken > 0);
    zoneCurrency.LandAll();
    EXPECT_EQ(static_cast<int>(zoneCurrency.saved.size()), c.expectTaken);
    EXPECT_EQ(static_cast<int>(bot.Stack().size()), 4 - c.expectTaken);
}

// Each row lets another limit decide: no free slot, a negative request, 9 asked of 4 carried, and
// 4 asked with 2 slots free.
INSTANTIATE_TEST_SUITE_P(Table, PileUnloadBounds,
                         ::testing::Values(PileMendCase{"FullPile", 0, 3, 0}, PileMendCase{"NegativeCount", 5, -2, 0},
                                           PileMendCase{"MoreThanCarried", 5, 9, 4},
                                           PileMendCase{"TwoFreeSlots", 2, 4, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Stack, AnItemThatLosesItsSlotToAnotherFlightIsLaidBackUnsaved) {
    TestCharacterView &bot = Carrier("Harvester", 10);
    CarryMany(bot, 2);
    Pile pile = MakePile(2);
    // The slots are taken between the count and the start, as by a production flight.
    struct Racing final : public TestFormation {
        // Counts down with each request: the first gets a real slot, each later one null, although
        // a second slot is still empty in items.
        int gives = 1;
        game::StockData *GetFreeItem() override { return gives-- > 0 ? TestFormation::GetFreeItem() : nullptr; }
    };
    engine::SceneObject &other = scenes->CreateObject("Racing pile");
    auto &racing = other.AddComponent<Racing>();
    // The copied slots keep the first pile's anchors and are all empty, so a count over items
    // still promises room for two.
    racing.items = pile.formation->items;
    pile.stock->stockFormation = &racing;
    bot.DropLootInStockZone(2, *pile.zone, *pile.stock);
    zoneCurrency.LandAll();
    // One item landed and was saved. The other found no slot when its flight began, so it must
    // neither be saved nor get lost.
    EXPECT_EQ(zoneCurrency.saved.size(), 1u);
    ASSERT_EQ(bot.Stack().size(), 1u) << "the item without a slot is carried again";
    EXPECT_EQ(bot.Stack().front()->GetTransform().Parent(), bot.stackRoot.Get());
}

TEST_F(Stack, LoadingFromAPileTakesTheNewestItemsAsFarAsTheStackHasRoom) {
    TestCharacterView &bot = Carrier("Transporter", 4);
    // One carried item under a limit of 4 leaves room for three, so two of the five on the pile
    // must stay.
    CarryMany(bot, 1);
    Pile pile = MakePile(6);
    Fill(pile, *wood, 5);
    game::LootAnimation *oldest = pile.formation->lootAnimations.front().Get();
    int completions = 0;
    auto sequence = bot.DropLootFromStockZone("sawmill", *pile.zone, *pile.stock, [&completions] { ++completions; });
    ASSERT_TRUE(sequence.has_value());
    EXPECT_EQ(zoneCurrency.started.size(), 3u) << "room for three";
    EXPECT_EQ(pile.formation->lootAnimations.size(), 2u);
    EXPECT_EQ(pile.formation->lootAnimations.front().Get(), oldest) << "the newest leave";
    EXPECT_EQ(Slotted(pile), 2);
    EXPECT_EQ(bot.ReservedCount(), 3u) << "each flies into the stack";
    // One entry per item that left, made of the owner id and the currency.
    EXPECT_THAT(zoneCurrency.cleared, ElementsAre("sawmill Wood", "sawmill Wood", "sawmill Wood"));
    zoneCurrency.LandAll();
    // The callback belongs to the whole load: three landings, one call.
    EXPECT_EQ(completions, 1);
}

TEST_F(Stack, AFullStackLoadsNothingInEitherForm) {
    TestCharacterView &bot = Carrier("Transporter", 2);
    CarryMany(bot, 2);
    Pile pile = MakePile(4);
    Fill(pile, *wood, 3);
    int completions = 0;
    // Shared by both calls, so a completion from either form would be noticed.
    auto count = [&completions] { ++completions; };
    EXPECT_FALSE(bot.DropLootFromStockZone("sawmill", *pile.zone, *pile.stock, count).has_value());
    EXPECT_FALSE(bot.DropLootFromStockZone("sawmill", {std::make_shared<game::CurrencyAmount>(wood, 1)}, *pile.zone,
                                           *pile.stock, count)
                     .has_value());
    // A refused load leaves no trace: no sequence, no mark on the zone and no callback. A caller
    // that waits for the callback has to check the result first.
    EXPECT_EQ(zoneCurrency.sequences, 0);
    EXPECT_FALSE(pile.zone->CurrencyTween.has_value());
    EXPECT_EQ(completions, 0);
}

TEST_F(Stack, AFilteredLoadTakesOnlyItsCurrenciesAndLaysThePileOutAgain) {
    TestCharacterView &bot = Carrier("Transporter", 10);
    Pile pile = MakePile(6);
    // The gold lies between the woods, so taking it leaves a gap in the middle. That is why the
    // pile has to be laid out again.
    Fill(pile, *wood, 2);
    Fill(pile, *gold, 1);
    Fill(pile, *wood, 1);
    int completions = 0;
    // Three are wanted but only one lies there. The shortage does not stop the load; it takes what
    // it finds.
    const std::vector<game::CurrencyAmountPtr> needs{std::make_shared<game::CurrencyAmount>(gold, 3)};
    auto sequence =
        bot.DropLootFromStockZone("sawmill", needs, *pile.zone, *pile.stock, [&completions] { ++completions; });
    ASSERT_TRUE(sequence.has_value());
    ASSERT_EQ(zoneCurrency.started.size(), 1u);
    EXPECT_EQ(zoneCurrency.started.front()->GetCurrencyAmount()->Id(), "Gold");
    EXPECT_THAT(journal, ElementsAre("reapply"));
    EXPECT_EQ(pile.formation->lootAnimations.size(), 3u);

    // An amount without a currency matches no item. This request is made while the first load is
    // still in flight and must not disturb it.
    const std::vector<game::CurrencyAmountPtr> stone{std::make_shared<game::CurrencyAmount>(nullptr, 1)};
    EXPECT_FALSE(bot.DropLootFromStockZone("sawmill", stone, *pile.zone, *pile.stock, [&completions] { ++completions; })
                     .has_value())
        << "no match, no sequence";
    zoneCurrency.LandAll();
    EXPECT_EQ(completions, 1) << "only the first load completes";
}

TEST_F(Stack, ClearingEndsEveryCarriedItem) {
    TestCharacterView &bot = Carrier("Transporter", 10);
    CarryMany(bot, 3);
    // A copy, because ClearStack empties the unit's own list. The references turn false once their
    // objects are gone.
    std::vector<engine::ObjectRef<game::LootAnimation>> carried = bot.Stack();
    bot.ClearStack();
    EXPECT_TRUE(bot.IsEmptyStack());
    // The items are checked a frame later, so that pending destruction has been carried out.
    Step();
    EXPECT_TRUE(std::none_of(carried.begin(), carried.end(), [](const auto &ref) { return static_cast<bool>(ref); }))
        << "unpooled items are destroyed";
}

} // namespace
} // namespace character_test
