// Market customers and sellers on real tents: the order bounds, queueing,
// the service under each server, payment into the tent's pile, and the
// sellers' claims on the queues.

#include "TradeTentFixture.h"

#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/trade/SellerTasks.h"
#include "game/economy/trade/TraderTasks.h"

#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/TaskAccess.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/scene/Random.h"
#include "engine/ui/Image.h"

#include <map>
#include <set>

namespace trade_test {
namespace {

using engine::Status;

// ---- order bounds ----

struct OrderRow {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold only characters valid in an identifier.
    const char *name;
    // Arguments of DrawOrderUnits in call order: the two order bounds, then the two limits that
    // can cap them.
    int32_t minOrder, maxOrder, free, room;
    std::set<int32_t> drawn; // every value seen over many draws
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// OrderRow. Failures then print the row's name instead of its raw bytes.
void PrintTo(const OrderRow &row, std::ostream *out) {
    *out << row.name;
}

class OrderDraw : public ::testing::TestWithParam<OrderRow> {};

TEST_P(OrderDraw, StaysWithinTheCappedBoundsAndNeverReachesTheUpperOne) {
    const OrderRow &row = GetParam();
    // A fixed seed makes every run draw the same sequence, so a row cannot pass on one run and
    // fail on the next.
    engine::Random::Seed(7);
    std::set<int32_t> seen;
    // A row expects at most three distinct values, so 300 draws leave practically no chance of
    // missing one.
    for (int i = 0; i < 300; ++i)
        seen.insert(game::DrawOrderUnits(row.minOrder, row.maxOrder, row.free, row.room));
    // Comparing whole sets fails on a value outside the bounds and also on an allowed value that
    // was never drawn.
    EXPECT_EQ(seen, row.drawn);
}

// The upper bound is exclusive: 2 to 5 gives 2, 3, 4. With 3 free the upper bound drops to 3 and
// only 2 remains. With 2 free and bounds 3 to 5, both exceed the limit and the order is 2. Once
// the bounds meet or cross, the lower one is the result, as with 5 and 2, or 0 and 0.
INSTANTIATE_TEST_SUITE_P(BotPurchase, OrderDraw,
                         ::testing::Values(OrderRow{"WideRange", 2, 5, 10, 10, {2, 3, 4}},
                                           OrderRow{"FreeCapsTheUpperBound", 2, 5, 3, 10, {2}},
                                           OrderRow{"FreeBelowBothBounds", 3, 5, 2, 10, {2}},
                                           OrderRow{"RoomForOne", 2, 5, 10, 1, {1}},
                                           OrderRow{"InvertedBoundsGiveTheLower", 5, 2, 10, 10, {5}},
                                           OrderRow{"ZeroBounds", 0, 0, 10, 10, {0}}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- customers at a tent ----

// One registered task run on an object as a graph runs it.
struct TaskRun {
    TaskRun(const engine::TaskRegistry &tasks, const std::string &name, engine::GraphOwner &owner,
            engine::SceneObject &agent) {
        const engine::TaskTypeInfo *info = tasks.FindTask(name);
        if (info == nullptr) {
            ADD_FAILURE() << "no task " << name;
            return;
        }
        task = info->create();
        // The agent is looked up on the object here, at construction, so the object needs its
        // components before a TaskRun is built. CustomerAt and Seller both add them first.
        engine::TaskAccess::Attach(*task, owner, info->findAgent(agent), true);
    }
    // The cast is unchecked: it holds only for names registered as action tasks.
    engine::ActionTask &Action() { return static_cast<engine::ActionTask &>(*task); }
    void Begin() { status = engine::TaskAccess::Begin(Action()); }
    // Once the task leaves Running its status is frozen, so Serve can go on calling this for
    // finished customers and the test still reads the final result.
    void Update(float dt) {
        if (status == Status::Running)
            status = engine::TaskAccess::Update(Action(), dt);
    }

    std::unique_ptr<engine::Task> task;
    Status status = Status::Running;
};

// One purchase and the gold it should leave. The units serve as both order bounds, which makes the
// size of the order certain.
struct Payment {
    const char *name;
    int32_t units;
    int32_t price;
    float mult;
    std::vector<int32_t> pieces; // units of each piece landed in the pile
};

void PrintTo(const Payment &row, std::ostream *out) {
    *out << row.name;
}

// Builds a market tent with a payment pile and puts customers in its queues, each driven by its
// own BotPurchase task. Tests switch the servers on and off, let time pass through Serve, then
// read claims, fill and pile.
class CustomerFixture : public TradeTentFixture {
protected:
    // The object and its components belong to the scene and are only pointed to here; the task run
    // is owned.
    struct Customer {
        engine::SceneObject *object = nullptr;
        game::CcTrader *trader = nullptr;
        game::CharacterView *view = nullptr;
        std::unique_ptr<TaskRun> purchase;
    };

    CustomerFixture() {
        // Order sizes and currency picks are random, so the seed is fixed before any customer
        // exists.
        engine::Random::Seed(11);
        // TaskRun finds tasks by name in this registry, the seller tasks of SellerFixture
        // included, so it has to be filled before the first one is built.
        game::RegisterTradeBotTasks(tasks);
    }

    // A tent at `level` selling `column` (or `columns`), with a payment pile of `slots`
    // slots of which a level allows `room`.
    Tent &MarketTent(Column column, int32_t level = 1, int slots = 10, int32_t room = 10) {
        return MarketTent(std::vector<Column>{std::move(column)}, level, slots, room);
    }
    Tent &MarketTent(const std::vector<Column> &columns, int32_t level, int slots = 10, int32_t room = 10) {
        // All three levels get the same columns, so a test can raise the tent's level without
        // changing what it sells.
        for (int32_t l = 1; l <= 3; ++l)
            Row("Market", l, columns);
        // A display pile per sold currency.
        Tent &t = MakeTent("Market", {0, 0, 0}, level, std::vector<int>(columns.size(), 10));
        engine::SceneObject &pileObject = Child(*t.site.object, "Payment pile");
        for (int i = 0; i < slots; ++i)
            Child(pileObject, "Slot " + std::to_string(i));
        auto &formation = pileObject.AddComponent<game::StockFormation>();
        auto &stock = pileObject.AddComponent<game::StockZone>();
        // The links run from tent to collection zone to stock zone to formation.
        stock.stockFormation = &formation;
        auto &collection = t.site.object->AddComponent<game::OcCollectionZone>();
        collection.collectTriggerZone = t.collect;
        collection.stockZone = &stock;
        // One entry for each of the three levels, all with the same room, so the pile's limit does
        // not depend on the level under test.
        for (int i = 0; i < 3; ++i)
            collection.collectionZoneLevelData.push_back({room});
        t.tent->collectionZone = &collection;
        // Remembers the pile of the latest market tent only; PilePieces reads that one.
        payPile = &formation;
        Inject(t);
        // The pile's contents are saved under the building's guid, the same key SavedPieces looks
        // up.
        stock.GuidBuildingOwner = t.site.view->Guid();
        Run(0.05f);
        return t;
    }

    // A customer of the tent holding place `place` of queue `queue`,
    // standing on it (it arrives when told: the test moves it).
    Customer &CustomerAt(Tent &t, int place, int queue = 0, float mult = 1.0f) {
        // Customers are held by pointer so that the returned reference stays valid when a later
        // call grows the vector.
        Customer &c = *customers.emplace_back(std::make_unique<Customer>());
        c.object = &scenes->CreateObject("Customer " + std::to_string(customers.size()));
        c.view = &c.object->AddComponent<game::CharacterView>();
        c.trader = &c.object->AddComponent<game::CcTrader>();
        // Overwritten on every call, so it points to the graph owner of the newest customer.
        owner = &c.object->AddComponent<engine::GraphOwner>();
        c.trader->Construct(controller.get(), system.get(), &buildingsProvider);
        c.trader->SetData(nullptr, nullptr, {engine::ObjectRef<game::OcTradeTent>(t.tent)});
        c.trader->SetPurchaseMult(mult);
        c.trader->tradeTent = t.tent;
        c.trader->SetUsedCharacterFormation(t.queues[static_cast<size_t>(queue)]);
        // Taken by reference: the trader keeps the address of the queue's own slot, and tests
        // compare places by that address. Both indexes must exist, as neither is checked.
        game::CharacterStockData &slot = t.queues[static_cast<size_t>(queue)]->Items[static_cast<size_t>(place)];
        c.trader->SetCharacterStockData(&slot);
        // A place is recorded on both sides, in the trader and in the queue. Setting only one
        // would leave the two disagreeing about who stands where.
        t.queues[static_cast<size_t>(queue)]->Add(*c.view, slot);
        // Done before the task begins, so the customer counts as arrived from its first frame.
        // Tests that need a late arrival call Away afterwards.
        MoveTo(c, slot);
        c.purchase = std::make_unique<TaskRun>(tasks, "BotPurchase", *owner, *c.object);
        c.purchase->Begin();
        return c;
    }
    void MoveTo(Customer &c, const game::CharacterStockData &slot) {
        c.object->GetTransform().SetPosition(slot.Indicator->Position());
    }
    void Away(Customer &c) { c.object->GetTransform().SetPosition({40.0f, 0.0f, 40.0f}); }

    // Ticks the tent's frames and every customer's task once per frame.
    void Serve(float seconds) {
        // Adding a half rounds to the nearest frame. A quotient such as 2.9999 for three frames
        // would otherwise be cut to 2.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Tasks run in order of creation and before the tent's own frame. When two customers
            // compete within one frame, the one created first claims first.
            for (auto &c : customers)
                c->purchase->Update(kFrame);
            Tick();
        }
    }
    // The order marker of the tent's first queue: roots and progress image.
    game::UiMarketTradeView &Marker(Tent &t) {
        engine::SceneObject &root = Child(*t.site.object, "Order marker");
        auto &marker = root.AddComponent<game::UiMarketTradeView>();
        marker.isOkRoot = &Child(root, "Ok");
        marker.isErrorRoot = &Child(root, "Error");
        marker.imageProgress = &Child(root, "Progress").AddComponent<engine::Image>();
        // Everything starts hidden, so whatever a test later finds visible was switched on by the
        // purchase.
        marker.isOkRoot->SetActive(false);
        marker.isErrorRoot->SetActive(false);
        marker.imageProgress->GameObject().SetActive(false);
        // Level entry 0 belongs to the first queue, so only customers of queue 0 drive this
        // marker.
        t.tent->levelData[0].uiMarketTradeView = &marker;
        return marker;
    }
    // Sets the flag directly, which saves placing a leader or seller inside the zone.
    static void Serves(game::TriggerZone *zone, bool isActive) { zone->IsActive = isActive; }
    // Counts completions from this call on and returns an index into counts. The counter is shared
    // with the subscription, so it stays alive as long as either needs it.
    int Completions(Tent &t) {
        auto count = std::make_shared<int>(0);
        t.tent->OnPurchaseProcessComplete().Subscribe([count] { ++*count; }).AddTo(bag);
        counts.push_back(count);
        return static_cast<int>(counts.size()) - 1;
    }

    // Units the customer has claimed but is not yet being served. The result is -1 without a
    // claim, which keeps that case apart from a claim of zero units.
    int32_t Reserved(const Tent &t, const Customer &c, const std::string &id) {
        const auto &map = t.Counter(id)->Reserved;
        auto found = map.find(c.trader);
        return found != map.end() ? found->second : -1;
    }
    // Units the customer is being served right now, or -1 when its service has not begun or is
    // already over.
    int32_t InService(const Tent &t, const Customer &c, const std::string &id) {
        const auto &map = t.Counter(id)->InPurchaseProcess;
        auto found = map.find(c.trader);
        return found != map.end() ? found->second : -1;
    }
    // Empty slots are skipped and the rest keep slot order, so the last element is the piece that
    // carries the bonus.
    std::vector<int32_t> PilePieces() const {
        std::vector<int32_t> units;
        for (const auto &item : payPile->LootAnimations())
            if (item.Get() != nullptr)
                units.push_back(item->GetCurrencyAmount()->Amount());
        return units;
    }
    // Gives 0 both when nothing was ever saved and when this tent has no entry of its own.
    size_t SavedPieces(const Tent &t) const {
        const auto &zones = gameData->LevelVo->CollectionStockZone;
        const auto *list = zones != nullptr ? zones->Find(t.site.view->Guid()) : nullptr;
        return list != nullptr && *list != nullptr ? (*list)->size() : 0;
    }

    engine::TaskRegistry tasks;
    engine::CompositeDisposable bag;
    std::vector<std::shared_ptr<int>> counts;
    engine::GraphOwner *owner = nullptr;
    game::StockFormation *payPile = nullptr;
    // Declared last and therefore destroyed first: the tasks go while the registry and the scene
    // still exist.
    std::vector<std::unique_ptr<Customer>> customers;
};

class CustomerPayment : public CustomerFixture, public ::testing::WithParamInterface<Payment> {};

TEST_P(CustomerPayment, PaysTheRoundedTotalIntoThePileWithTheBonusOnTheLastPiece) {
    const Payment &row = GetParam();
    // Equal bounds make the order exactly row.units.
    Tent &t = MarketTent({"Wood", 100, row.units, row.units, "Gold", row.price});
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 20}}));
    const int completions = Completions(t);
    Customer &c = CustomerAt(t, 0, 0, row.mult);
    Serves(t.sellerCounter, true);

    // Covers the seller's 2 s of service and leaves time for the pieces to land.
    Serve(4.0f);

    EXPECT_EQ(c.purchase->status, Status::Success);
    EXPECT_EQ(PilePieces(), row.pieces);
    EXPECT_EQ(SavedPieces(t), row.pieces.size()) << "every piece is saved with its slot";
    EXPECT_EQ(t.Fill("Wood"), 20 - row.units);
    EXPECT_EQ(SavedFill(t, "Wood"), 20 - row.units);
    EXPECT_EQ(Reserved(t, c, "Wood"), -1);
    EXPECT_EQ(InService(t, c, "Wood"), -1);
    EXPECT_EQ(*counts[static_cast<size_t>(completions)], 1);
    EXPECT_FALSE(t.collect->CurrencyTween.has_value()) << "the next customer may pay";
}

// The total is units times price times multiplier, with halves rounded to even. 3 x 5 x 1.1 is
// 16.5, so 16: two pieces of 5, and 6 on the last. 7.5 gives 8 and 4.5 gives 4. 3 x 1 x 0.5 is
// 1.5, so 2: one less than the plain 3, which leaves the last piece at 0.
INSTANTIATE_TEST_SUITE_P(BotPurchase, CustomerPayment,
                         ::testing::Values(Payment{"HalfRoundsToEvenBelow", 3, 5, 1.1f, {5, 5, 6}},
                                           Payment{"HalfRoundsToEvenAbove", 1, 5, 1.5f, {8}},
                                           Payment{"HalfOfNineRoundsDown", 1, 3, 1.5f, {4}},
                                           Payment{"NegativeBonusOnTheLast", 3, 1, 0.5f, {1, 1, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CustomerFixture, MovesUpOnlyIntoTheEmptyPlaceDirectlyAheadOnePerFrame) {
    Tent &t = MarketTent({"Wood", 100, 1, 2});
    game::CharacterFormation &queue = *t.queues[0];
    Customer &front = CustomerAt(t, 1);
    Customer &back = CustomerAt(t, 2);
    queue.Items[0].Character = back.view; // someone else holds the head

    Serve(3 * kFrame);
    EXPECT_EQ(front.trader->CharacterStockData(), &queue.Items[1]) << "the place ahead is taken";
    EXPECT_EQ(back.trader->CharacterStockData(), &queue.Items[2]);

    queue.Items[0].Character = nullptr;
    // Updated by hand with the front first: it leaves place 1, and the back customer takes that
    // place within the same frame.
    front.purchase->Update(kFrame);
    back.purchase->Update(kFrame);
    EXPECT_EQ(front.trader->CharacterStockData(), &queue.Items[0]);
    EXPECT_EQ(back.trader->CharacterStockData(), &queue.Items[1]) << "one place per frame";
    EXPECT_EQ(queue.Items[2].Character.Get(), nullptr);
}

TEST_F(CustomerFixture, TheHeadOrdersOnlyAfterArrivingAndIsServedOnlyWhileSomeoneServes) {
    Tent &t = MarketTent({"Wood", 100, 2, 3});
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 20}}));
    game::UiMarketTradeView &marker = Marker(t);
    Customer &c = CustomerAt(t, 0);
    // The leader is serving during this stretch, so distance alone holds the order back.
    Away(c);
    Serves(t.leaderCounter, true);

    Serve(0.5f);
    EXPECT_EQ(Reserved(t, c, "Wood"), -1) << "no order before arriving";

    MoveTo(c, t.queues[0]->Items[0]);
    Serves(t.leaderCounter, false);
    Serve(0.5f);
    EXPECT_EQ(Reserved(t, c, "Wood"), 2);
    EXPECT_TRUE(marker.isOkRoot->ActiveSelf());
    EXPECT_FALSE(marker.imageProgress->GameObject().ActiveSelf()) << "nobody serves";
    EXPECT_EQ(InService(t, c, "Wood"), -1);

    // The leader serves in 1 s; half of it, then a seller (2 s) takes over.
    Serves(t.leaderCounter, true);
    Serve(0.5f);
    EXPECT_TRUE(marker.imageProgress->GameObject().ActiveSelf());
    EXPECT_NEAR(marker.imageProgress->FillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(InService(t, c, "Wood"), 2);
    Serves(t.sellerCounter, true);
    Serve(kFrame);
    // The elapsed time is kept and only divided by the new duration: just over 0.5 s of 2 s, so
    // the bar falls from about 0.5 to about 0.25.
    EXPECT_NEAR(marker.imageProgress->FillAmount(), (0.5f + kFrame) / 2.0f, 0.02f)
        << "the bot's time applies from the frame the seller arrives";

    Serves(t.sellerCounter, false);
    Serves(t.leaderCounter, false);
    // About 1.5 s of service remain, so 2 s would complete it if the clock still ran.
    Serve(2.0f);
    EXPECT_EQ(c.purchase->status, Status::Running) << "without a server the service pauses";
    EXPECT_FALSE(marker.imageProgress->GameObject().ActiveSelf());

    Serves(t.sellerCounter, true);
    Serve(2.0f);
    EXPECT_EQ(c.purchase->status, Status::Success);
    EXPECT_FALSE(marker.isOkRoot->ActiveSelf());
}

TEST_F(CustomerFixture, OrdersPickOnlyCurrenciesWithUnclaimedFillAndOthersClaimsCount) {
    // Each currency's draw has one value; gold has no fill and is never a candidate.
    Tent &t = MarketTent({{"Wood", 100, 2, 3}, {"Stone", 100, 3, 4}, {"Gold", 100, 1, 2, "Wood"}}, 2);
    // Each fill equals exactly one order, 2 wood or 3 stone, so a single claim uses up its
    // currency.
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 2}, {"Stone", 3}}));
    std::map<std::string, int> firstOrders;
    for (int round = 0; round < 20; ++round) {
        Customer &first = CustomerAt(t, 0, 0);
        Customer &second = CustomerAt(t, 0, 1);
        // With nobody serving, the claims stay in Reserved where they can be read. One frame is
        // enough for both customers to order, the first before the second.
        Serves(t.sellerCounter, false);
        Serve(kFrame);

        const int32_t firstWood = Reserved(t, first, "Wood");
        const bool firstTookWood = firstWood > 0;
        ++firstOrders[firstTookWood ? "Wood" : "Stone"];
        EXPECT_EQ(firstTookWood ? firstWood : Reserved(t, first, "Stone"), firstTookWood ? 2 : 3);
        // The first claim leaves nothing of that currency: the second customer takes the other.
        EXPECT_EQ(Reserved(t, second, firstTookWood ? "Wood" : "Stone"), -1);
        EXPECT_EQ(Reserved(t, second, firstTookWood ? "Stone" : "Wood"), firstTookWood ? 3 : 2);
        EXPECT_EQ(Reserved(t, first, "Gold"), -1);
        EXPECT_EQ(Reserved(t, second, "Gold"), -1);

        // Gone before the next round: their claims and places with them.
        for (size_t queue = 0; queue < 2; ++queue) {
            Customer &c = *customers[queue];
            t.Counter("Wood")->Reserved.erase(c.trader);
            t.Counter("Stone")->Reserved.erase(c.trader);
            t.queues[queue]->FreeItem(*c.view);
            c.purchase.reset();
            scenes->DestroyImmediate(*c.object);
        }
        customers.clear();
    }
    EXPECT_GT(firstOrders["Wood"], 3) << "either currency is drawn first";
    EXPECT_GT(firstOrders["Stone"], 3);
}

TEST_F(CustomerFixture, AnEmptyTentTakesTheFirstDrawShowsTheErrorAndWaitsForTheFill) {
    Tent &t = MarketTent({"Wood", 100, 2, 3});
    game::UiMarketTradeView &marker = Marker(t);
    Customer &c = CustomerAt(t, 0);
    Serves(t.sellerCounter, true);

    Serve(0.5f);
    // With no fill at all the order keeps the column's own bounds, 2 up to but not including 3,
    // instead of being capped to zero.
    EXPECT_EQ(Reserved(t, c, "Wood"), 2);
    EXPECT_TRUE(marker.isErrorRoot->ActiveSelf());
    EXPECT_EQ(InService(t, c, "Wood"), -1);

    t.Counter("Wood")->IncrementProgress(1);
    Serve(0.5f);
    EXPECT_EQ(InService(t, c, "Wood"), -1) << "1 of 2 is not enough";

    t.Counter("Wood")->IncrementProgress(1);
    Serve(kFrame);
    EXPECT_EQ(InService(t, c, "Wood"), 2);
    EXPECT_FALSE(marker.isErrorRoot->ActiveSelf());
    Serve(3.0f);
    EXPECT_EQ(c.purchase->status, Status::Success);
    EXPECT_EQ(t.Fill("Wood"), 0);
}

TEST_F(CustomerFixture, AZeroUnitOrderCompletesAtOnceAndLeavesThePileUsable) {
    Tent &t = MarketTent({"Wood", 100, 0, 0, "Gold", 5});
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 5}}));
    Customer &c = CustomerAt(t, 0);
    Serves(t.sellerCounter, true);

    // Long enough for a full service and payment, so the empty pile and untouched fill are not
    // just a matter of looking too early.
    Serve(3.0f);

    EXPECT_EQ(c.purchase->status, Status::Success);
    EXPECT_FALSE(t.collect->CurrencyTween.has_value());
    EXPECT_EQ(Reserved(t, c, "Wood"), -1);
    EXPECT_TRUE(PilePieces().empty());
    EXPECT_EQ(t.Fill("Wood"), 5);
}

TEST_F(CustomerFixture, ASecondOrderBeyondThePilesFreeSlotsWaitsAndNoPieceIsLost) {
    // Level 2 opens the second queue. Each order lands as three pieces of 2 gold, so the first
    // leaves one of the four slots free.
    Tent &t = MarketTent({"Wood", 100, 3, 3, "Gold", 2}, 2, 4, 4);
    system->SetAccumulatedProgressAmount(*t.Entity(), SavedFills({{"Wood", 20}}));
    Customer &first = CustomerAt(t, 0, 0);
    Customer &second = CustomerAt(t, 0, 1);
    Serves(t.sellerCounter, true);

    Serve(6.0f);

    EXPECT_EQ(first.purchase->status, Status::Success);
    EXPECT_EQ(second.purchase->status, Status::Running) << "1 free slot for 3 pieces";
    // The waiting order keeps its claim, yet the fill below drops only by the 3 units paid for: 20
    // - 3 = 17.
    EXPECT_EQ(Reserved(t, second, "Wood"), 3);
    EXPECT_EQ(PilePieces(), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(SavedPieces(t), 3u);
    EXPECT_EQ(t.Fill("Wood"), 17);
}

// ---- sellers ----

class SellerFixture : public CustomerFixture {
protected:
    // The order of the list matters: a seller tries the tents from the front. sellerOwner
    // afterwards belongs to this newest seller.
    game::CcSeller &Seller(std::vector<Tent *> list) {
        engine::SceneObject &object = scenes->CreateObject("Seller " + std::to_string(++_sellers));
        object.AddComponent<game::CharacterView>();
        auto &seller = object.AddComponent<game::CcSeller>();
        sellerOwner = &object.AddComponent<engine::GraphOwner>();
        seller.Construct(&buildingsProvider);
        std::vector<engine::ObjectRef<game::OcTradeTent>> tents;
        for (Tent *t : list)
            tents.emplace_back(t->tent);
        seller.SetAvailableTradeTents(tents);
        return seller;
    }
    engine::GraphOwner *sellerOwner = nullptr;

private:
    int _sellers = 0;
};

TEST_F(SellerFixture, SellersClaimDifferentQueuesFirstFirstAndAThirdWaitsForTheNextLevel) {
    Tent &t = MarketTent({"Wood", 100, 1, 2}, 2);
    game::CcSeller &a = Seller({&t});
    game::CcSeller &b = Seller({&t});
    game::CcSeller &c = Seller({&t});

    a.SetTradeTentWithoutSeller();
    b.SetTradeTentWithoutSeller();
    c.SetTradeTentWithoutSeller();

    EXPECT_EQ(a.GetCharacterFormation(), t.queues[0]);
    EXPECT_EQ(b.GetCharacterFormation(), t.queues[1]);
    EXPECT_EQ(t.queues[0]->Seller.Get(), &a);
    EXPECT_EQ(t.queues[1]->Seller.Get(), &b);
    EXPECT_EQ(c.GetCharacterFormation(), nullptr);

    // sellerOwner is the graph of c only because c was created last.
    TaskRun claim(tasks, "BotSellerSetTradeTent", *sellerOwner, c.GameObject());
    claim.Begin();
    claim.Update(kFrame);
    EXPECT_EQ(claim.status, Status::Running);
    // Level 3 opens the third queue, and the still running task claims it on its next update.
    t.site.view->SetLevel(3);
    claim.Update(kFrame);
    EXPECT_EQ(claim.status, Status::Success);
    EXPECT_EQ(c.GetCharacterFormation(), t.queues[2]);
    EXPECT_EQ(t.queues[2]->Seller.Get(), &c);
}

TEST_F(SellerFixture, AnUnbuiltFirstTentIsPassedOver) {
    Row("Closed", 1, {{"Wood", 100, 1, 2}});
    // Level 0 means not built. It stands first in the seller's list, so the seller has to pass it
    // to reach the open tent.
    Tent &closed = StartTent("Closed", {30, 0, 0}, 0);
    Tent &open = MarketTent({"Wood", 100, 1, 2});
    game::CcSeller &seller = Seller({&closed, &open});

    seller.SetTradeTentWithoutSeller();

    EXPECT_EQ(seller.TradeTent(), open.tent);
    EXPECT_EQ(seller.GetCharacterFormation(), open.queues[0]);
}

TEST_F(SellerFixture, ASellerAtItsCounterFacesTheTent) {
    Tent &t = MarketTent({"Wood", 100, 1, 2});
    game::TriggerZone &zone = MakeZone(*t.site.object, "Queue seller zone", {4.0f, 0.0f, 4.0f});
    t.tent->levelData[0].tradeTriggerZonePlayer = &zone;
    game::CcSeller &seller = Seller({&t});
    // The seller needs its queue before the walk begins, since the counter zone is found through
    // the queue it claimed.
    seller.SetTradeTentWithoutSeller();
    // 0.05 off along x counts as arrived, and the height of 3 is ignored.
    seller.GetTransform().SetPosition({4.05f, 3.0f, 4.0f}); // within 0.1 in the ground plane

    TaskRun walk(tasks, "BotSellerMoveToSellPoint", *sellerOwner, seller.GameObject());
    walk.Begin();
    walk.Update(kFrame);

    EXPECT_EQ(walk.status, Status::Success);
    auto &task = static_cast<game::BotSellerMoveToSellPoint &>(walk.Action());
    EXPECT_EQ(task.BotVariableTarget.Get(), &t.tent->GameObject());
}

} // namespace
} // namespace trade_test
