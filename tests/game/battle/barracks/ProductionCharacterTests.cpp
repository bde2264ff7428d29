// The plain barracks: its squad zone's layout by level, the production
// timer that waits where it stopped, the side's battle stop and the price.

#include "BarracksFixture.h"

#include "game/battle/barracks/ProduceZoneAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionCharacterAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionCharacterExecuteSystem.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/signals/LevelSignals.h"

#include <gtest/gtest.h>

namespace barracks_test {
namespace {

// Runs the plain barracks' zone, level-up and production systems on built scenes and checks spawn
// times, slots and payments. Prepare() first sets up the zone and then the level-up handling;
// after that a view's LevelUp acts directly, and frames step the production system alone. Several
// barracks may feed one zone, which is sized by their summed maximums. Production counts a timer
// down from the interval and holds it whenever a check fails. The level-start signal is fired in
// the fixture's constructor, so production may run from the first frame.
class NoCamera final : public game::ICameraProvider {
public:
    engine::Camera *MainCamera() const override { return nullptr; }
    void SetMainCamera(engine::Camera *) override {}
    glm::vec2 GetScreenPosition(const glm::vec3 &) const override { return glm::vec2(0.0f); }
    glm::vec3 GetWorldPosition(const glm::vec2 &) const override { return glm::vec3(0.0f); }
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &) override { return glm::vec3(0.0f); }
};

class Barracks : public BarracksFixture {
protected:
    Barracks() {
        zones.Activate();
        levelUps.Activate();
        production.Initialize();
        // Must follow production.Initialize(): a system that starts listening after this signal
        // stays closed until the next one, as the test with its own early system shows.
        bus.Fire(game::SignalLevelStart{});
        wallet.balance["Gold"] = 1000;
    }
    // Runs before the members and the base are destroyed, so production lets go of the bus while
    // it still exists.
    ~Barracks() override { production.Dispose(); }

    // zone and layouts are filled in by MakeBarracks. Feeding leaves them empty, because its
    // barracks uses a zone owned by another building.
    struct Made {
        Building building;
        game::OcProductionCharacter *barracks = nullptr;
        game::OcProduce *zone = nullptr;
        std::vector<game::SquadFormation *> layouts;
    };
    // A barracks at `level` with its own squad zone of `layouts` layouts of 8 slots.
    Made MakeBarracks(const std::string &name, int32_t level, game::CharacterData &soldier,
                      std::vector<int32_t> maxUnits, int layouts = 1, bool autoProduction = true) {
        Made made;
        made.building = MakeBuilding(name, level, [&](engine::SceneObject &object) {
            auto &zone = object.AddComponent<game::OcProduce>();
            engine::SceneObject &root = scenes->CreateObject(name + " squad");
            root.GetTransform().SetParent(&object.GetTransform(), false);
            // The layouts share one root, which is what gets hidden at level 0. Their 8 slots are
            // an upper bound: the zone opens as many as the maximum asks for, such as 5 for {5}.
            for (int i = 0; i < layouts; ++i)
                made.layouts.push_back(&LayoutUnder(root, name + " layout " + std::to_string(i), 8));
            zone.squadFormationRoot = &root.GetTransform();
            auto &barracks = object.AddComponent<game::OcProductionCharacter>();
            barracks.produceZone = &zone;
            barracks.characters = {&SoldierTemplate(soldier)};
            // Moves from the captured parameter, so the callback can fill in a barracks just once.
            barracks.maxUnits = std::move(maxUnits);
            barracks.productionInterval = 3.0f;
            barracks.autoProduction = autoProduction;
            made.zone = &zone;
            made.barracks = &barracks;
        });
        return made;
    }
    // A barracks at `level` feeding another barracks' zone.
    Made Feeding(const std::string &name, int32_t level, game::CharacterData &soldier, int32_t maxUnits,
                 game::OcProduce &zone) {
        Made made;
        made.building = MakeBuilding(name, level, [&](engine::SceneObject &object) {
            auto &barracks = object.AddComponent<game::OcProductionCharacter>();
            // The zone belongs to the other barracks and must outlive this one's use of it.
            // Interval and production mode stay at the component's defaults.
            barracks.produceZone = &zone;
            barracks.characters = {&SoldierTemplate(soldier)};
            barracks.maxUnits = {maxUnits};
            made.barracks = &barracks;
        });
        return made;
    }
    // Zones go first because levelUps is constructed with a reference to them. Call it again after
    // adding barracks, as the level zero test does for its second group.
    void Prepare() {
        zones.Execute();
        levelUps.Execute();
    }
    std::vector<engine::IExecuteSystem *> Production() { return {&production}; }
    // The live component of the entity, not a copy, so a test can also write to it, as the queue
    // test does.
    static game::ProductionCharacterComponent &Record(const Made &made) {
        return made.building.entity->productionCharacter();
    }
    // When each soldier came, in seconds.
    std::vector<double> SpawnTimes(double seconds) {
        std::vector<double> times;
        // Adding 0.5 rounds to the nearest whole frame, so a quotient slightly under a whole
        // number does not lose its last frame.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 1; i <= frames; ++i) {
            const int before = spawning.spawns;
            Run(Production());
            if (spawning.spawns != before)
                times.push_back(i * kFrame);
        }
        return times;
    }

    // Declared ahead of zones, as zones is ahead of levelUps, because each is passed to the
    // constructor of a later member and members are built in declaration order.
    NoCamera camera;
    game::ProduceZoneAddedReactiveSystem zones{context, spawning, camera};
    game::ProductionCharacterAddedReactiveSystem levelUps{context, zones};
    game::ProductionCharacterExecuteSystem production{context, bus, spawning, wallet, *pools, time};
};

TEST_F(Barracks, MakesASoldierEachIntervalWhileAffordableAndWaitsWithItsTimerKept) {
    game::CharacterData &swordsman = Definition("Swordsman", 10);
    Made made = MakeBarracks("Barracks", 1, swordsman, {5});
    wallet.balance["Gold"] = 25;
    Prepare();

    // Two soldiers at 10 each bring 25 Gold down to 5, too little for a third, so the remaining
    // six seconds give nothing.
    EXPECT_EQ(SpawnTimes(12.0), (std::vector<double>{3.0, 6.0}));
    EXPECT_EQ(wallet.balance["Gold"], 5);
    EXPECT_FALSE(Record(made).IsInProduceProcess);
    // The timer is back at the full interval and waits there, since it does not count down while
    // the price cannot be met.
    EXPECT_FLOAT_EQ(Record(made).ProductionTimer, 3.0f);
    EXPECT_EQ(Spawns(), (Journal{"spawn Swordsman spend save", "spawn Swordsman spend save"}));
    EXPECT_EQ(soundsPlayed, (std::vector<game::SoundFxData *>{&spawnSound, &spawnSound}));
    EXPECT_EQ(made.layouts[0]->CharactersIndicators().size(), 5u);
    // A dash is an open slot with nobody in it: five slots are open and the first two are taken in
    // order.
    EXPECT_EQ(SquadNames(*made.layouts[0]), (std::vector<std::string>{"Swordsman 0", "Swordsman 1", "-", "-", "-"}));

    // Affordable again: the kept timer is already full, so the next one comes after a whole interval.
    wallet.balance["Gold"] = 100;
    EXPECT_EQ(SpawnTimes(3.0), (std::vector<double>{3.0}));

    // A soldier starts fighting half way: the timer stops there and goes on from it.
    RunSeconds(Production(), 1.5);
    spawning.players.front().Get()->SetCanBattle(true);
    RunSeconds(Production(), 5.0);
    EXPECT_FLOAT_EQ(Record(made).ProductionTimer, 1.5f);
    // Progress reads 0 while production is stopped, although half of the interval is kept in the
    // timer.
    EXPECT_FLOAT_EQ(production.GetProgress(*made.building.entity), 0.0f);
    spawning.players.front().Get()->SetCanBattle(false);
    // The remaining 1.5 seconds run out first. The next soldier would be due at 4.5, outside this
    // window of 3 seconds.
    EXPECT_EQ(SpawnTimes(3.0), (std::vector<double>{1.5}));
}

TEST_F(Barracks, AtLevelZeroNothingRunsAndEveryFeedingBarracksSizesTheZone) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    Made unbuilt = MakeBarracks("Site", 0, swordsman, {3});
    Prepare();
    // Frames are run as well as the checks, to show that the loop itself also passes over a site
    // at level 0.
    Run(Production(), 4);
    EXPECT_FALSE(production.Check(*unbuilt.building.entity));
    EXPECT_FALSE(production.ReadyForProduction(*unbuilt.building.entity));
    EXPECT_FLOAT_EQ(production.GetProgress(*unbuilt.building.entity), 0.0f);
    // The zone's root is hidden, which hides the layouts under it in one step.
    EXPECT_FALSE(unbuilt.zone->SquadFormationRoot()->GameObject().ActiveSelf());
    EXPECT_EQ(spawning.spawns, 0);

    Made first = MakeBarracks("Barracks", 1, swordsman, {3});
    Feeding("Annex", 1, swordsman, 4, *first.zone);
    Prepare();
    // The two barracks on this zone add up, 3 + 4 = 7. The site's 3 are not in the sum, as it has
    // a zone of its own.
    EXPECT_EQ(zones.GetMaxUnitsCount(*first.building.entity), 7);
    EXPECT_EQ(first.layouts[0]->CharactersIndicators().size(), 7u);
    EXPECT_TRUE(production.ReadyForProduction(*first.building.entity));
}

TEST_F(Barracks, NothingIsMadeBeforeTheLevelStarts) {
    Made made = MakeBarracks("Barracks", 1, Definition("Swordsman", 1), {5});
    Prepare();
    // A second system is needed because the constructor has already fired the level start for the
    // shared one. This one is initialized after that signal and so has not heard it. Both work on
    // the same record, but just this one is run here.
    game::ProductionCharacterExecuteSystem early{context, bus, spawning, wallet, *pools, time};
    early.Initialize();
    RunSeconds({&early}, 6.0);
    EXPECT_FALSE(early.Check(*made.building.entity));
    EXPECT_EQ(spawning.spawns, 0);
    // Unlike the advanced barracks, whose timer is 0 before its level is prepared, this one holds
    // the full interval.
    EXPECT_FLOAT_EQ(Record(made).ProductionTimer, 3.0f);

    bus.Fire(game::SignalLevelStart{});
    EXPECT_TRUE(early.Check(*made.building.entity));
    // Disposed by hand because it is a local and ends before the bus does.
    early.Dispose();
}

TEST_F(Barracks, LevelUpMovesTheSquadSortedIntoTheNextLayout) {
    // The third number sets the order in the squad: the swordsman's 1 comes before the archer's 2,
    // against the order in which they are placed below.
    game::CharacterData &archer = Definition("Archer", 1, 2);
    game::CharacterData &swordsman = Definition("Swordsman", 1, 1);
    Made made = MakeBarracks("Barracks", 1, swordsman, {3, 3, 3}, 3);
    // Added before Prepare(), so the barracks knows both kinds when its squad is moved.
    made.barracks->characters.push_back(&SoldierTemplate(archer));
    Prepare();
    ASSERT_EQ(made.zone->GetSquadFormation(), made.layouts[0]);
    Standing(archer, *made.layouts[0]);
    Standing(swordsman, *made.layouts[0]);
    // Drops what was journaled during the setup, so the check below sees the level-up alone.
    journal.clear();

    made.building.view->LevelUp(2);
    EXPECT_EQ(made.zone->GetSquadFormation(), made.layouts[1]);
    EXPECT_FALSE(made.layouts[0]->GameObject().ActiveSelf());
    // The archer was placed first but ends up second, which shows that the squad is sorted and not
    // just copied slot by slot. The third slot stays open.
    EXPECT_EQ(SquadNames(*made.layouts[1]), (std::vector<std::string>{"Swordsman 1", "Archer 0", "-"}));
    EXPECT_EQ(Spawns(), (Journal{"reassign Barracks layout 1"}));
}

TEST_F(Barracks, PastTheLastLayoutTheLayoutStaysAndOnlyItsSlotsAreRebuilt) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    // Five maximums but two layouts: level 2 uses layouts[1] with 3 slots, and level 5 has no
    // layout of its own.
    Made made = MakeBarracks("Barracks", 2, swordsman, {2, 3, 4, 5, 6}, 2);
    Prepare();
    Standing(swordsman, *made.layouts[1]);
    journal.clear();

    made.building.view->LevelUp(5);
    EXPECT_EQ(made.zone->GetSquadFormation(), made.layouts[1]);
    // The maximum for level 5 is 6, so the same layout is rebuilt with six slots. The swordsman
    // loses his place and no reassign is journaled, which is the difference from a move to a new
    // layout.
    EXPECT_EQ(SquadNames(*made.layouts[1]), (std::vector<std::string>{"-", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(Spawns().empty());
}

TEST_F(Barracks, TheLeaderInBattleDoesNotStopProductionButAFightingSoldierStopsEveryPlayerBarracks) {
    game::CharacterData &swordsman = Definition("Swordsman", 1);
    game::CharacterData &archer = Definition("Archer", 1);
    Made first = MakeBarracks("Barracks", 1, swordsman, {5});
    Made second = MakeBarracks("Range", 1, archer, {5});
    Prepare();
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    TestCharacterView &leader = Unit("Leader", leaderOptions);
    // The leader is made with Unit and added by hand, so he is in the players list without adding
    // to the spawns counter.
    spawning.leader = &leader;
    spawning.players.emplace_back(&leader);
    leader.SetCanBattle(true);
    EXPECT_TRUE(production.Check(*first.building.entity));

    TestCharacterView &fighter = Standing(swordsman, *first.layouts[0]);
    fighter.SetCanBattle(true);
    EXPECT_FALSE(production.Check(*first.building.entity));
    // The fighter is a swordsman and this barracks makes archers, so the stop covers the whole
    // side and not just one kind.
    EXPECT_FALSE(production.Check(*second.building.entity));
    RunSeconds(Production(), 6.0);
    EXPECT_EQ(spawning.spawns, 1); // the fighter only

    fighter.SetCanBattle(false);
    EXPECT_TRUE(production.Check(*second.building.entity));
}

TEST_F(Barracks, ASoldierWithoutAPriceLogsAtEachCheckAndIsFree) {
    game::CharacterData &recruit = Definition("Recruit", 0);
    Made made = MakeBarracks("Barracks", 1, recruit, {5});
    Prepare();
    EXPECT_TRUE(production.Check(*made.building.entity));
    EXPECT_TRUE(production.Check(*made.building.entity));
    // Counted before frames are run, because each check logs again, those made by production
    // included.
    EXPECT_EQ(Errors("[ProductionCharacterExecuteSystem] not set Price for character Recruit"), 2);

    RunSeconds(Production(), 3.0);
    // The line still says "spend", so the purchase goes through its usual path, but no payment is
    // recorded for a price of 0.
    EXPECT_EQ(Spawns(), (Journal{"spawn Recruit spend save"}));
    EXPECT_TRUE(payments.empty());
}

TEST_F(Barracks, TheQueueOnlyGatesManualModeAndRunsBelowZeroInAutomaticMode) {
    game::CharacterData &recruit = Definition("Recruit", 0);
    Made automatic = MakeBarracks("Barracks", 1, recruit, {5});
    Made manual = MakeBarracks("Manual", 1, Definition("Pikeman", 1), {5}, 1, false);
    Prepare();
    RunSeconds(Production(), 6.0);
    // Each soldier takes one off the queue in automatic mode too. Two soldiers in 6 seconds lead
    // from 0 to -2, and the negative value does not stop production.
    EXPECT_EQ(Record(automatic).QueueProduction, -2);
    EXPECT_EQ(Record(manual).QueueProduction, 0);
    EXPECT_FALSE(Record(manual).CanProduce);
    // Check does not look at the queue: it passes here while CanProduce is false and nothing is
    // made.
    EXPECT_TRUE(production.Check(*manual.building.entity));

    // One order gives one soldier and brings the queue back to 0, which closes the manual barracks
    // again.
    Record(manual).QueueProduction = 1;
    RunSeconds(Production(), 3.0);
    EXPECT_EQ(Record(manual).QueueProduction, 0);
    EXPECT_EQ(spawning.spawns, 4); // two plus one automatic, one manual
}

} // namespace
} // namespace barracks_test
