// The four worker-bot spawners: which bots each level check asks for, the
// hand-over on delivery, the waiting requests that keep a quick second
// check from asking twice, and the per-level setters.

#include "BotFixture.h"

#include "game/buildings/zones/StockZone.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/bots/OcProductionSellerBot.h"
#include "game/economy/bots/OcProductionTraderBot.h"
#include "game/economy/bots/OcProductionTransporterBot.h"
#include "game/economy/bots/OcSetBotAllowedResourcesFromBuildingLevel.h"
#include "game/economy/bots/OcSetBotDamageFromBuildingLevel.h"
#include "game/economy/bots/OcSetBotPurchaseMultFromBuildingLevel.h"
#include "game/economy/production/OcCollectionZone.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

#include <gmock/gmock.h>

namespace bot_test {
namespace {

using ::testing::ElementsAre;

// Builders for the three kinds of building whose spawners need set-up. The harvest, seller and
// customer buildings are handed back without injection, so a test can still add parts or change
// fields before it calls Inject.
class BotSpawning : public BotFixture {
protected:
    // Plain pointers to objects made in the fixture's scenes; the struct owns nothing.
    struct Harvest {
        game::BuildingView *view = nullptr;
        game::OcProductionResourcesBot *building = nullptr;
        game::BuildingView *zoneView = nullptr;
        game::OcCollectionZone *zone = nullptr;
    };
    // A harvest building unloading into another building's zone.
    Harvest HarvestBuilding(int level, int zoneLevel, const std::string &botId = "Harvester") {
        Harvest made;
        made.zoneView = &Building("Pile building", zoneLevel);
        engine::SceneObject &pile = scenes->CreateObject("Pile");
        made.zone = &made.zoneView->engine::Component::GameObject().AddComponent<game::OcCollectionZone>();
        made.zone->stockZone = &pile.AddComponent<game::StockZone>();
        // Only the zone's building is injected here. The harvest building is left to the test,
        // which may add setters to it first.
        Inject(*made.zoneView);
        made.view = &Building("Keep", level);
        engine::SceneObject &object = made.view->engine::Component::GameObject();
        made.building = &object.AddComponent<game::OcProductionResourcesBot>();
        made.building->character = BotTemplate(botId);
        made.building->collectionZone = made.zone;
        made.building->spawnPoint = &scenes->CreateObject("Spawn").GetTransform();
        return made;
    }
    // Row 0 stands for level 1. The rows share one cached template and leave their second field
    // null.
    game::OcProductionSellerBot &SellerBuilding(game::BuildingView &view, int rows) {
        auto &sellers = view.engine::Component::GameObject().AddComponent<game::OcProductionSellerBot>();
        for (int row = 0; row < rows; ++row)
            sellers.levelData.push_back({BotTemplate("Seller"), nullptr});
        return sellers;
    }
    // Row L lists L customers, each with a spawn point of its own.
    game::OcProductionTraderBot &CustomerBuilding(game::BuildingView &view, int rows) {
        // Door numbers start again at 0 in each row: row 3 holds Door 0, Door 1 and Door 2. A name
        // therefore tells the position within a list, not the level it belongs to.
        auto &customers = view.engine::Component::GameObject().AddComponent<game::OcProductionTraderBot>();
        for (int row = 1; row <= rows; ++row) {
            game::ProductionTraderBotLevelData level;
            for (int i = 0; i < row; ++i) {
                engine::Transform &point = scenes->CreateObject("Door " + std::to_string(i)).GetTransform();
                level.productionTraderBotData.push_back({BotTemplate("Trader"), &point});
            }
            customers.productionTraderBotLevelData.push_back(level);
        }
        return customers;
    }
    // Names come in the order of the requests. The pointer can be followed without a check because
    // SpawnCharacterBot fills it from a reference.
    std::vector<std::string> RequestedPoints() const {
        std::vector<std::string> names;
        for (const BotQueue::Request &request : queue.requests)
            names.push_back(request.spawnPoint->GameObject().Name());
        return names;
    }
};

TEST_F(BotSpawning, AHarvesterWaitsForItsZonesBuildingUntilItsOwnBuildingsNextCheck) {
    // The harvest building is at level 2 from the start, so the zone's level 0 is the only thing
    // holding the harvester back.
    Harvest keep = HarvestBuilding(2, 0);
    Inject(*keep.view);
    LevelStart();
    // One second covers the queue's 0.5 s delay and the frames that deliver, so an empty request
    // list here means that nothing was asked for, not that a bot is still on its way.
    StepSeconds(1.0);
    EXPECT_TRUE(queue.requests.empty()) << "no harvester while the zone's building stands at level 0";

    SetLevel(*keep.zoneView, 1);
    StepSeconds(1.0);
    EXPECT_TRUE(queue.requests.empty()) << "the zone's own level change is not a check of the harvest building";

    SetLevel(*keep.view, 3);
    StepSeconds(1.0);
    ASSERT_EQ(queue.delivered.size(), 1u);
    game::CharacterView &bot = *queue.delivered.front();
    EXPECT_EQ(queue.requests.front().spawnPoint, keep.building->SpawnPoint());
    EXPECT_EQ(bot.GetComponent<game::CcResourceHarvest>()->CollectionZone(), keep.zone);
    EXPECT_EQ(bot.Blackboard()->Get<game::StockZone *>("StockZone"), keep.zone->StockZone());
    EXPECT_EQ(keep.building->BotsCount(), 1);

    // Two further checks, a level start and a level set to its present value, run against a
    // building that already has its bot. The total of requests must stay at 1.
    LevelStart();
    SetLevel(*keep.view, 3);
    StepSeconds(1.0);
    EXPECT_EQ(queue.requests.size(), 1u) << "a harvest building keeps one harvester";
}

TEST_F(BotSpawning, SellersComeOnePerLevelFromTheirRows) {
    // The expected count is the smaller of level and rows: level 3 with two rows gives 2, level 1
    // with three rows gives 1.
    struct Case {
        const char *name;
        int level;
        int rows;
        int expected;
    };
    for (const Case &row : {Case{"level 3, two rows", 3, 2, 2}, Case{"level 1, three rows", 1, 3, 1}}) {
        SCOPED_TRACE(row.name);
        // The fixture lives through both cases and RequestsOf counts the whole list, so the first
        // case's requests must go. Its building still stands at the second level start; since both
        // its rows are filled, it must add nothing to the single request expected then.
        queue.requests.clear();
        game::BuildingView &view = Building(row.name, row.level);
        game::OcProductionSellerBot &sellers = SellerBuilding(view, row.rows);
        // Two empty references are enough, as FakeSeller keeps only the size of the list.
        sellers.tradeTents.resize(2);
        Inject(view);
        LevelStart();
        StepSeconds(1.0);
        EXPECT_EQ(sellers.BotsCount(), row.expected);
        EXPECT_EQ(queue.RequestsOf("Seller"), row.expected);
        // Only the second case has a row left to fill. Its level-up must add one seller and leave
        // the first one alone.
        if (row.level == 1) {
            SetLevel(view, 2);
            StepSeconds(1.0);
            EXPECT_EQ(sellers.BotsCount(), 2) << "a level-up to 2 adds row 2's seller";
        }
        // This also covers the seller added by the level-up. A withoutSeller of 1 on each shows
        // that the hand-over ran once per bot and was not repeated for the earlier seller when the
        // later one came.
        for (const engine::ObjectRef<game::CharacterView> &bot : sellers.Bots().Bots()) {
            auto *seller = bot->GetComponent<FakeSeller>();
            EXPECT_EQ(seller->tents, 2u);
            EXPECT_EQ(seller->withoutSeller, 1);
        }
    }
}

// The number already delivered is the index at which the new level's list is taken up. Starting
// from 0 at each check would ask for Door 0 again at level 2, and the list would read Door 0, Door
// 0, Door 1.
TEST_F(BotSpawning, CustomersFillTheirLevelsListFromTheDeliveredCount) {
    game::BuildingView &view = Building("Market", 1);
    game::OcProductionTraderBot &customers = CustomerBuilding(view, 3);
    Inject(view);
    LevelStart();
    StepSeconds(1.0);
    ASSERT_EQ(customers.BotsCount(), 1);

    SetLevel(view, 2);
    StepSeconds(1.0);
    // Row 2's list has entries 0 and 1; with one delivered only entry 1 is asked for.
    EXPECT_THAT(RequestedPoints(), ElementsAre("Door 0", "Door 1"));
    // Clearing leaves only the level 3 request in the list, so the last request below belongs to
    // the last customer delivered.
    queue.requests.clear();
    SetLevel(view, 3);
    StepSeconds(1.0);
    EXPECT_THAT(RequestedPoints(), ElementsAre("Door 2")) << "level 3 with 2 delivered asks for position 2";
    // The newest customer must have been given the building part that asked for it and the very
    // door of its own request.
    auto *trader = customers.GetBots().back()->GetComponent<FakeTrader>();
    EXPECT_EQ(trader->source, &customers);
    EXPECT_EQ(trader->spawnPoint, queue.requests.back().spawnPoint);
}

// No row list or upper count is set for transporters: the level start and the two level changes
// are three checks and bring three bots. The spawn point is left unset on purpose, so the request
// has to carry the building's own transform.
TEST_F(BotSpawning, TransportersComeAtEveryCheckAndMissingSpawnPointsFallBackToTheBuilding) {
    game::BuildingView &view = Building("Warehouse", 1);
    auto &transporters = view.engine::Component::GameObject().AddComponent<game::OcProductionTransporterBot>();
    transporters.character = BotTemplate("Transporter");
    Inject(view);
    LevelStart();
    StepSeconds(1.0);
    EXPECT_EQ(transporters.BotsCount(), 1);
    SetLevel(view, 2);
    StepSeconds(1.0);
    SetLevel(view, 3);
    StepSeconds(1.0);
    EXPECT_EQ(transporters.BotsCount(), 3);
    EXPECT_EQ(queue.requests.front().spawnPoint, &view.GetTransform());
    // Each transporter is handed its zones once, so the newest shows 1 although it is the third.
    EXPECT_EQ(transporters.Bots().Bots().back()->GetComponent<FakeTransporter>()->zonesSet, 1);
}

// The queue answers a missing template with null inside the request. The spawner has to drop its
// waiting entry on that answer; an entry left behind would count as a bot and block the next
// check.
TEST_F(BotSpawning, AMissingTemplateCountsNothing) {
    queue.missing.insert("Harvester");
    Harvest keep = HarvestBuilding(1, 1);
    Inject(*keep.view);
    LevelStart();
    StepSeconds(1.0);
    EXPECT_EQ(keep.building->Bots().CountWithWaiting(), 0);
    // No time is stepped after this, because the null answer does not pass through the delayed
    // queue. The level start and this change make the two requests.
    SetLevel(*keep.view, 2);
    EXPECT_EQ(queue.RequestsOf("Harvester"), 2) << "an unanswered request leaves the building without a bot";
}

// A level change inside the queue's start delay must not ask again for what is already waiting.
TEST_F(BotSpawning, ALevelChangeBeforeTheFirstDeliveryAsksForNothingTwice) {
    Harvest keep = HarvestBuilding(1, 1);
    game::BuildingView &shop = Building("Shop", 2);
    game::OcProductionSellerBot &sellers = SellerBuilding(shop, 2);
    game::BuildingView &market = Building("Market", 2);
    game::OcProductionTraderBot &customers = CustomerBuilding(market, 2);
    Inject(*keep.view);
    Inject(shop);
    Inject(market);
    LevelStart();
    // Half of the 0.5 s delay: the requests are made, but no bot exists yet, so only the waiting
    // entries can hold back a second round.
    StepSeconds(0.25);
    ASSERT_TRUE(queue.delivered.empty()) << "still inside the queue's start delay";
    // The levels are set to the values they already have, so the rows that apply stay the same and
    // any further request would be a duplicate.
    SetLevel(*keep.view, 1);
    SetLevel(shop, 2);
    SetLevel(market, 2);
    StepSeconds(1.5);
    EXPECT_EQ(keep.building->BotsCount(), 1);
    EXPECT_EQ(sellers.BotsCount(), 2);
    EXPECT_EQ(customers.BotsCount(), 2);
    // One harvester, two sellers and the two customers of the market's row 2.
    EXPECT_EQ(queue.requests.size(), 5u);
}

// Adds table rows to the spawn tests, for the parts that pass a building's level values on to its
// bots.
class BotSetters : public BotSpawning {
protected:
    // Row n is the row of level n. The rows carry the id "Keep" to match the definition given to
    // buildings by default, and ApplyData comes after the rows so that it works on the filled
    // table.
    void Keeps(std::vector<std::pair<float, std::string>> rows) {
        for (auto &[damage, currency] : rows)
            keeps.KeepsTableData.push_back({"Keep", damage, currency});
        keeps.ApplyData();
    }
    float DamageOf(game::CharacterView &bot) { return bot.Blackboard()->Get<float>("DamageObjects"); }
};

TEST_F(BotSetters, HarvestersTakeTheirBuildingsRowAndShareOneAllowedList) {
    // Four rows cover a repeated currency, a new one and an empty cell. Level 2 still gives only
    // Wood, level 3 adds Stone, and level 6 falls back to row 4 with damage 60 and no new
    // currency.
    Keeps({{20.0f, "Wood"}, {30.0f, "Wood"}, {50.0f, "Stone"}, {60.0f, ""}});
    Harvest keep = HarvestBuilding(1, 1);
    engine::SceneObject &object = keep.view->engine::Component::GameObject();
    auto &allowed = object.AddComponent<game::OcSetBotAllowedResourcesFromBuildingLevel>();
    object.AddComponent<game::OcSetBotDamageFromBuildingLevel>();
    Inject(*keep.view);
    LevelStart();
    StepSeconds(1.0);
    ASSERT_EQ(queue.delivered.size(), 1u);
    game::CharacterView &bot = *queue.delivered.front();
    auto *harvest = bot.GetComponent<game::CcResourceHarvest>();
    EXPECT_FLOAT_EQ(DamageOf(bot), 20.0f);
    // The addresses are compared, not the contents: the bot must hold the building's own list, so
    // that a later refill reaches it without a new hand-over.
    ASSERT_EQ(harvest->AllowedResources(), allowed.AllowedResources().get()) << "the building's one list";
    EXPECT_THAT(*harvest->AllowedResources(), ElementsAre("Wood"));

    struct Step {
        int level;
        float damage;
        std::vector<std::string> allowed;
    };
    for (const Step &step :
         {Step{2, 30.0f, {"Wood"}}, Step{3, 50.0f, {"Wood", "Stone"}}, Step{6, 60.0f, {"Wood", "Stone"}}}) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        SetLevel(*keep.view, step.level);
        // No time is stepped between the signal and the checks, so a bot already delivered has to
        // get its new values while the signal is being handled.
        bus.Fire(game::SignalBuildingLevelUp{keep.view, false});
        EXPECT_FLOAT_EQ(DamageOf(bot), step.damage) << "above the last row the last row counts";
        EXPECT_EQ(*harvest->AllowedResources(), step.allowed) << "each currency once, an empty cell none";
        EXPECT_EQ(harvest->AllowedResources(), allowed.AllowedResources().get()) << "refilled in place";
    }
}

TEST_F(BotSetters, CustomersTakeThePurchaseMultiplierOfTheirLevel) {
    // Level 1 gives 1.0 and level 2 gives 1.5. Level 5 lies past the last row and so also takes
    // 1.5.
    houses.HousesTableData = {{"Keep", 1.0f}, {"Keep", 1.5f}};
    houses.ApplyData();
    game::BuildingView &market = Building("Market", 1);
    CustomerBuilding(market, 2);
    market.engine::Component::GameObject().AddComponent<game::OcSetBotPurchaseMultFromBuildingLevel>();
    Inject(market);
    LevelStart();
    StepSeconds(1.0);
    ASSERT_EQ(queue.delivered.size(), 1u);
    SetLevel(market, 5);
    // The signal comes before the second customer is delivered. The first customer therefore
    // records 1.0 on delivery and 1.5 here, while the second records 1.5 once, on its own
    // delivery.
    bus.Fire(game::SignalBuildingLevelUp{&market, true});
    StepSeconds(1.0);
    EXPECT_THAT(queue.delivered.front()->GetComponent<FakeTrader>()->mults, ElementsAre(1.0f, 1.5f));
    EXPECT_THAT(queue.delivered.back()->GetComponent<FakeTrader>()->mults, ElementsAre(1.5f));
}

TEST_F(BotSetters, ASetterWithoutABotCreatorOrTableRowsLogsAndNeverActs) {
    // The shop also has the Keep's definition, so this row would apply to it. The missing bot
    // creator is then the only reason its setter stays idle.
    Keeps({{20.0f, "Wood"}});
    // The capture has to exist before the injections, since both messages are logged during them.
    engine::LogCapture log;
    game::BuildingView &shop = Building("Shop", 1);
    SellerBuilding(shop, 1);
    auto &damage = shop.engine::Component::GameObject().AddComponent<game::OcSetBotDamageFromBuildingLevel>();
    Inject(shop);
    EXPECT_TRUE(log.Contains("[OcSetBotDamageFromBuildingLevel] Shop error: the bot creator is missing"));
    // With no record on the entity, there is nothing for later level changes to act on.
    EXPECT_FALSE(shop.Entity()->hasSetBotDamageFromBuildingLevel());
    (void)damage;

    Harvest keep = HarvestBuilding(1, 1);
    keep.view->buildingData = nullptr;
    game::BuildingData other;
    other.SetIdentity("Game/Buildings/Tower", "Tower");
    // The id "Tower" has no row in the table. The message still says Keep, because that is the
    // name of the scene object.
    keep.view->buildingData = &other;
    keep.view->engine::Component::GameObject().AddComponent<game::OcSetBotDamageFromBuildingLevel>();
    Inject(*keep.view);
    EXPECT_TRUE(log.Contains("OcSetBotDamageFromBuildingLevel Keep error: not found data for this building"));
    LevelStart();
    StepSeconds(1.0);
    ASSERT_EQ(keep.building->BotsCount(), 1);
    // The bot is spawned as usual and keeps the damage of its own unit data, not the 20 of the
    // Keep's row.
    EXPECT_FLOAT_EQ(DamageOf(*keep.building->GetBots().front()), data.damageObjects)
        << "an inert setter leaves the bot";
}

} // namespace
} // namespace bot_test
