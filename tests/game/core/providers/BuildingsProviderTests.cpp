/*
 * Checks how BuildingsProvider answers queries about the buildings of a level: lists per
 * component, single buildings, and searches by guid, id or prefab name. Two tables pair each query
 * with the component that puts a building in its group, so the same loops cover them all. A
 * building gets its components and data first and is then spawned, which makes its entity visible
 * to the provider. The later tests pin down the shared state: returned lists are references to
 * buffers inside the provider, refilled by later calls, and buildings flagged as destroyed drop
 * out at the next query.
 */
#include "ProvidersFixture.h"

#include "game/battle/formations/Squad.h"

#include "engine/kernel/Log.h"

#include <functional>

using namespace game;
using namespace providers_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using EntityList = IBuildingsProvider::EntityList;

class BuildingsProviderTest : public ProvidersFixture {};

// One list operation with the component that puts a building in its group.
struct ListRow {
    const char *name;
    // Must run before the building is spawned, as the tests do, so that the entity is recorded in
    // the right group.
    std::function<void(TestBuilding &)> addComponent;
    // Returns a reference into the provider, so the result outlives the row but changes with the
    // next call of the same query.
    std::function<const EntityList &(BuildingsProvider &)> list;
};

// Wraps adding a default-made component C, for rows whose component needs no further set-up.
template <class C> std::function<void(TestBuilding &)> With() {
    return [](TestBuilding &building) { building.Add<C>(); };
}

std::vector<ListRow> ListRows() {
    using P = BuildingsProvider;
    // Built anew on each call, in a fixed order, so index i means the same row in every loop.
    return {
        {"BuildTrigger", With<OcBuildTrigger>(),
         [](P &p) -> const EntityList & { return p.GetBuildTriggerEntities(); }},
        {"ProductionCharacter", With<OcProductionCharacter>(),
         [](P &p) -> const EntityList & { return p.GetProductionsCharacter(); }},
        {"ProductionAdvancedCharacter", With<OcProductionAdvancedCharacter>(),
         [](P &p) -> const EntityList & { return p.GetProductionsAdvanceCharacter(); }},
        {"ProductionResourcesBot", With<OcProductionResourcesBot>(),
         [](P &p) -> const EntityList & { return p.GetProductionResourcesBot(); }},
        {"ProductionTraderBot", With<OcProductionTraderBot>(),
         [](P &p) -> const EntityList & { return p.GetProductionTradeBot(); }},
        {"ProductionSellerBot", With<OcProductionSellerBot>(),
         [](P &p) -> const EntityList & { return p.GetProductionSellerBot(); }},
        {"ProductionTransporterBot", With<OcProductionTransporterBot>(),
         [](P &p) -> const EntityList & { return p.GetProductionTransporterBot(); }},
        {"ProduceZone", With<OcProduce>(), [](P &p) -> const EntityList & { return p.GetProduceZones(); }},
        {"BuildingAttack", With<OcBuildingAttack>(), [](P &p) -> const EntityList & { return p.GetAttackBuildings(); }},
        {"Ballista", With<OcBallista>(), [](P &p) -> const EntityList & { return p.GetBallista(); }},
        {"OpenIsland", With<OcOpenIsland>(), [](P &p) -> const EntityList & { return p.GetOpenIslands(); }},
        {"Castle", With<OcCastle>(), [](P &p) -> const EntityList & { return p.GetCastles(); }},
        {"SquadRepair",
         [](TestBuilding &building) {
             // A repair building records itself only with its squad; one squad serves every row.
             static auto *squad = new game::Squad();
             // Set while the component is being added, because the squad has to be there by the
             // time the building is spawned.
             building.Add<OcSquadRepair>().squad = squad;
         },
         [](P &p) -> const EntityList & { return p.GetSquadRepairBuildings(); }},
        {"UpgradeByCastleLevelUp", With<OcUpgradeByCastleLevelUp>(),
         [](P &p) -> const EntityList & { return p.GetUpgradeByCastleLevelUp(); }},
        {"UnlockByCastleLevelUp", With<OcUnlockByCastleLevelUp>(),
         [](P &p) -> const EntityList & { return p.GetUnlockByCastleLevelUp(); }},
        {"TradeTent", With<OcTradeTent>(), [](P &p) -> const EntityList & { return p.GeTradeTents(); }},
        {"CollectionZone", With<OcCollectionZone>(), [](P &p) -> const EntityList & { return p.GetCollectionZones(); }},
    };
}

// One single-entity operation with the component of its group.
struct SingleRow {
    const char *name;
    std::function<void(TestBuilding &)> addComponent;
    // Gives null when the level has no such building, also for the rows that go through a view.
    std::function<GameEntity *(BuildingsProvider &)> first;
};

std::vector<SingleRow> SingleRows() {
    using P = BuildingsProvider;
    // Turns a view answer into its entity and passes null on, so queries returning views and
    // queries returning entities fit one signature. Rows using it capture by value, since this
    // local is gone once the table is returned.
    auto entityOf = [](BuildingView *view) { return view != nullptr ? view->Entity() : nullptr; };
    return {
        {"TownHall", With<OcTownHall>(), [](P &p) { return p.GetTownHallEntity(); }},
        {"TownHallView", With<OcTownHall>(), [=](P &p) { return entityOf(p.GetTownHall()); }},
        {"CastleExpandMain", With<OcCastleExpandMain>(), [=](P &p) { return entityOf(p.GetCastleExpandMain()); }},
        {"Market", With<OcResourceExchanger>(), [](P &p) { return p.GetMarketEntity(); }},
        {"CharacterUpgrade", With<OcCharacterUpgrade>(), [](P &p) { return p.GetCharacterUpgradeEntity(); }},
        {"UnitUpgrade", With<OcUnitUpgrade>(), [](P &p) { return p.GetUnitUpgradeEntity(); }},
        {"CharacterLevel", With<OcBuildingCharacterLevel>(), [](P &p) { return p.GetCharacterLevelEntity(); }},
    };
}

} // namespace

TEST_F(BuildingsProviderTest, EachKindIsAnsweredFromItsOwnGroup) {
    // Has no group component: it must appear in the list of all buildings and in no other answer.
    SpawnBuilding("Plain");
    std::vector<TestBuilding *> listed;
    for (const ListRow &row : ListRows()) {
        TestBuilding &building = NewBuilding(row.name);
        row.addComponent(building);
        // Keeps the spawned building at the same index as its row, which the checks below use to
        // pair them.
        listed.push_back(&Spawn(building));
    }
    std::vector<TestBuilding *> singles;
    for (const SingleRow &row : SingleRows()) {
        TestBuilding &building = NewBuilding(std::string("Single") + row.name);
        row.addComponent(building);
        singles.push_back(&Spawn(building));
    }

    for (size_t i = 0; i < ListRows().size(); ++i) {
        SCOPED_TRACE(ListRows()[i].name);
        // Exactly one element is allowed, so a group that also let in another row's building would
        // fail here.
        EXPECT_THAT(ListRows()[i].list(buildings), ElementsAre(&listed[i]->Entity()));
    }
    for (size_t i = 0; i < SingleRows().size(); ++i) {
        SCOPED_TRACE(SingleRows()[i].name);
        GameEntity *found = SingleRows()[i].first(buildings);
        // Stops the test on null, since the next checks read through the pointer.
        ASSERT_NE(found, nullptr);
        // "TownHall" and "TownHallView" make two town halls; the first made is the first of the group.
        EXPECT_TRUE(found->hasBuildingView());
        EXPECT_EQ(found->buildingView().BuildingView.Get(), i == 1 ? singles[0]->view.get() : singles[i]->view.get());
    }
    // One plain building, 17 listed and 7 single ones make 25.
    EXPECT_EQ(buildings.GetAllBuildings().size(), 1 + ListRows().size() + SingleRows().size());
}

TEST_F(BuildingsProviderTest, ALevelWithoutAKindAnswersNothingWithoutALogLine) {
    engine::LogCapture log;
    // The level is not empty: its one building carries two components that no row asks for, so
    // each query has something to reject.
    SpawnBuilding<OcBuildingTarget, OcResourcesDispose>("Farm");

    for (const SingleRow &row : SingleRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.first(buildings), nullptr);
    }
    EXPECT_EQ(buildings.GetTownHall(), nullptr);
    EXPECT_EQ(buildings.GetCastleExpandMain(), nullptr);
    EXPECT_EQ(buildings.GetActiveOpenIsland(), nullptr);
    // The searches run over "Farm" and find no match, which is a different path from having no
    // buildings at all.
    EXPECT_EQ(buildings.GetBuildingViewByGuid("guid-Mill"), nullptr);
    EXPECT_EQ(buildings.GetBuildingViewById("Mill"), nullptr);
    EXPECT_EQ(buildings.GetBuildingEntityByPrefabName("Mill"), nullptr);
    EXPECT_EQ(buildings.GetBuildingEntityByBuildingDataId("Mill"), nullptr);
    for (const ListRow &row : ListRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_THAT(row.list(buildings), IsEmpty());
    }
    // The capture was opened before the spawn, so a missing kind has to pass without even a
    // warning.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BuildingsProviderTest, AFlaggedBuildingLeavesEveryAnswerBeforeItsEntityIsRemoved) {
    // Four components and the default names put the hall into many answers at once, so one flag
    // can be checked against all of them.
    auto &hall = NewBuilding<OcTownHall, OcBuildTrigger, OcOpenIsland, OcTradeTent>("Hall");
    CharacterFormation unserved;
    // Gives the tent what it needs to be found by the search for a tent without a seller, which is
    // asserted before the flag is set.
    MakeTent(hall, {&unserved}, {{1, 3}});
    Spawn(hall);
    hall.Get<OcOpenIsland>().IsActivate = true;
    std::vector<engine::ObjectRef<OcTradeTent>> tents{&hall.Get<OcTradeTent>()};
    CharacterFormation *formation = nullptr;
    // Shares the build trigger group with the hall, to show that the flag removes one building and
    // not the whole group.
    auto &farm = SpawnBuilding<OcBuildTrigger>("Farm");
    // These two must hold first; otherwise the null answers after the flag would prove nothing.
    ASSERT_EQ(buildings.GetTownHall(), hall.view.get());
    ASSERT_EQ(buildings.GetTradeTentWithoutSeller(tents, formation), &hall.Get<OcTradeTent>());

    // From here on the entity still exists, so the provider has to look at the flag itself and
    // cannot count on the group having shrunk.
    hall.Entity().isDestroyed(true);

    EXPECT_TRUE(context.HasEntity(hall.Entity())) << "the entity stays until the cleanup";
    EXPECT_THAT(buildings.GetAllBuildings(), ElementsAre(&farm.Entity()));
    EXPECT_EQ(buildings.GetTownHall(), nullptr);
    EXPECT_EQ(buildings.GetTownHallEntity(), nullptr);
    EXPECT_THAT(buildings.GetBuildTriggerEntities(), ElementsAre(&farm.Entity()));
    EXPECT_THAT(buildings.GeTradeTents(), IsEmpty());
    EXPECT_EQ(buildings.GetActiveOpenIsland(), nullptr);
    EXPECT_EQ(buildings.GetBuildingViewByGuid("guid-Hall"), nullptr);
    EXPECT_EQ(buildings.GetBuildingViewById("Hall"), nullptr);
    EXPECT_EQ(buildings.GetBuildingEntityByPrefabName("Hall"), nullptr);
    EXPECT_EQ(buildings.GetBuildingEntityByBuildingDataId("Hall"), nullptr);
    EXPECT_EQ(buildings.GetTradeTentWithoutSeller(tents, formation), nullptr);
    // The out parameter must also come back null when no tent is found, so a caller cannot pick up
    // a formation from an earlier search.
    EXPECT_EQ(formation, nullptr);
}

TEST_F(BuildingsProviderTest, SearchesReturnTheFirstMatchInTheOrderOfAllBuildings) {
    BuildingData &farmData = Definition("Farm", 3);
    auto &first = NewBuilding("Barn");
    // The prefab is called "Barn" but its definition "Farm", so a search that read the wrong one
    // of the two names would miss.
    first.view->buildingData = &farmData;
    Spawn(first);
    auto &second = NewBuilding("Barn");
    second.view->buildingData = &farmData;
    // Makes the guid a duplicate too, so each of the four searches has two candidates and must
    // settle for the earlier one.
    second.view->guid = first.view->guid;
    Spawn(second);
    auto &other = NewBuilding("Mill");
    other.view->buildingData = &Definition("Mill", 2);
    Spawn(other);

    const EntityList &all = buildings.GetAllBuildings();
    ASSERT_EQ(all.size(), 3u);
    // Takes the order from the list instead of assuming spawn order: if the mill is at index 0 the
    // first barn is at 1, otherwise it is at 0. The entity pointer is copied out now because the
    // searches below refill this list.
    GameEntity *firstBarn = all[0] == &other.Entity() ? all[1] : all[0];
    EXPECT_EQ(buildings.GetBuildingViewByGuid("guid-Barn")->Entity(), firstBarn);
    EXPECT_EQ(buildings.GetBuildingViewById("Farm")->Entity(), firstBarn);
    EXPECT_EQ(buildings.GetBuildingEntityByPrefabName("Barn"), firstBarn);
    EXPECT_EQ(buildings.GetBuildingEntityByBuildingDataId("Farm"), firstBarn);
    // Shows that a search goes on past buildings that do not match.
    EXPECT_EQ(buildings.GetBuildingEntityByBuildingDataId("Mill"), &other.Entity());

    // Ordinal comparison: no case folding, no prefix match.
    EXPECT_EQ(buildings.GetBuildingViewByGuid("GUID-Barn"), nullptr);
    EXPECT_EQ(buildings.GetBuildingViewById("farm"), nullptr);
    EXPECT_EQ(buildings.GetBuildingEntityByPrefabName("Bar"), nullptr);
}

// The highest sort order among the activated islands wins, and a later island replaces the current
// one only when its order is strictly greater. With orders 1, 9 and 1, where the 9 is inactive,
// the first island stays.
TEST_F(BuildingsProviderTest, ActiveOpenIslandKeepsTheEarlierOnTiesAndSkipsInactiveOnes) {
    struct Island {
        bool isActive;
        int32_t sortOrder;
    };
    struct Row {
        const char *name;
        std::vector<Island> islands; // in group order
        int expected;                // index of the answer, -1 for nothing
    };
    // In the last row the orders are -5, -1 and -3, so the answer is index 1. A search that began
    // with a best value of 0 would find none of them, and an unsigned comparison would hide a
    // wrong type only by luck of the values.
    const std::vector<Row> rows = {
        {"no island", {}, -1},
        {"none activated", {{false, 1}, {false, 2}}, -1},
        {"equal orders keep the first", {{true, 4}, {true, 4}}, 0},
        {"a greater order replaces", {{true, 1}, {true, 2}}, 1},
        {"a smaller order does not", {{true, 2}, {true, 1}}, 0},
        {"an inactive higher one is skipped", {{true, 1}, {false, 9}, {true, 1}}, 0},
        {"negative orders compare as signed", {{true, -5}, {true, -1}, {true, -3}}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the islands of the row before, which would otherwise compete with the new ones.
        context.DestroyAllEntities();
        std::vector<OcOpenIsland *> made;
        for (size_t i = 0; i < row.islands.size(); ++i) {
            auto &island = SpawnBuilding<OcOpenIsland>("Island" + std::to_string(i));
            // Set after spawning, so the provider has to read the component when asked and not a
            // copy taken at the spawn.
            island.Get<OcOpenIsland>().IsActivate = row.islands[i].isActive;
            island.Get<OcOpenIsland>().SortOrder = row.islands[i].sortOrder;
            made.push_back(&island.Get<OcOpenIsland>());
        }
        // The rows are written in group order.
        const EntityList &order = buildings.GetOpenIslands();
        // The expected index counts in group order; if that ever differed from spawn order, the
        // test stops here instead of reporting a wrong island.
        for (size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(order[i]->openIsland().Data.Get(), made[i]);

        // The sign is tested before the cast, as -1 turned into size_t would be a huge index.
        OcOpenIsland *expected = row.expected < 0 ? nullptr : made[static_cast<size_t>(row.expected)];
        EXPECT_EQ(buildings.GetActiveOpenIsland(), expected);
    }
}

// The reference is the provider's own buffer. It stays at 1 when a second castle appears, becomes
// 2 on the next call, and goes back to 1 on the call after that castle is flagged.
TEST_F(BuildingsProviderTest, ASecondCallRefillsTheListTheFirstReturned) {
    SpawnBuilding<OcCastle>("CastleA");
    const EntityList &castles = buildings.GetCastles();
    ASSERT_EQ(castles.size(), 1u);
    auto &later = SpawnBuilding<OcCastle>("CastleB");
    EXPECT_EQ(castles.size(), 1u) << "a returned list is not a live view";
    EXPECT_EQ(&buildings.GetCastles(), &castles);
    EXPECT_EQ(castles.size(), 2u);
    later.Entity().isDestroyed(true);
    // Called for its effect on the buffer; the size is read through the reference taken at the
    // start.
    buildings.GetCastles();
    EXPECT_EQ(castles.size(), 1u);
}

// A caller that keeps a list while making other queries needs to know which calls change it. The
// searches by guid and data id overwrite the list of all buildings, and the active island query
// overwrites the list of islands.
TEST_F(BuildingsProviderTest, SearchesShareTheBufferOfAllBuildingsAndOtherListsKeepTheirOwn) {
    auto &farm = SpawnBuilding<OcBallista, OcCastle>("Farm");
    auto &mill = SpawnBuilding<OcOpenIsland>("Mill");
    mill.Get<OcOpenIsland>().IsActivate = true;

    const EntityList &all = buildings.GetAllBuildings();
    const EntityList &castles = buildings.GetCastles();
    const EntityList &islands = buildings.GetOpenIslands();
    // Flagged without a new query, so each list still holds the farm until something refills it.
    farm.Entity().isDestroyed(true);

    // The guid matches nothing; the call is made for the refill.
    buildings.GetBuildingViewByGuid("none");
    EXPECT_THAT(all, ElementsAre(&mill.Entity())) << "the guid search refilled the building list";
    EXPECT_EQ(castles.size(), 1u) << "other lists are untouched";
    // Fills a different list, although the farm belonged to both groups.
    buildings.GetBallista();
    EXPECT_EQ(castles.size(), 1u);

    mill.Entity().isDestroyed(true);
    buildings.GetActiveOpenIsland();
    EXPECT_THAT(islands, IsEmpty()) << "the active island reads the islands' list";
    // Still holds the flagged mill, because the island query did not touch this buffer.
    EXPECT_THAT(all, ElementsAre(&mill.Entity()));
    buildings.GetBuildingEntityByBuildingDataId("none");
    EXPECT_THAT(all, IsEmpty());
}
