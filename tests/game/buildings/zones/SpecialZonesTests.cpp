// The battle start, automatic battle, capture, cash-in and storage zones.

#include "SpecialZonesFixture.h"

#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/zones/AutoStartBattleTriggerZone.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/buildings/zones/CurrenciesDropTriggerZone.h"
#include "game/buildings/zones/LootDropTriggerZone.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/core/signals/LevelSignals.h"

namespace special_zones_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- start-battle zone ----

class StartBattleZone : public SpecialZonesFixture {
protected:
    game::StartBattleTriggerZone &Make(bool isTravel) {
        game::TriggerZone &zone = InstantZone("BattleZone");
        Start(zone);
        return Injected<game::StartBattleTriggerZone>("BattleStart", [&](game::StartBattleTriggerZone &start) {
            start.triggerZone = &zone;
            start.isZoneTravel = isTravel;
        });
    }
    // Take empties the whole journal, so a call returns the panel lines since the previous call
    // and drops the others, such as joystick lines, for good. `rfind` with position 0 is a test
    // for the prefix.
    Journal Panel() {
        Journal panelLines;
        for (const std::string &line : Take())
            if (line.rfind("panel", 0) == 0)
                panelLines.push_back(line);
        return panelLines;
    }
};

TEST_F(StartBattleZone, LeavingClosesThePanelAndAStartDisarmsTheZoneForThreeSeconds) {
    game::StartBattleTriggerZone &start = Make(false);
    int starts = 0;
    start.OnActivate().Subscribe([&] { ++starts; }).AddTo(taps);
    Walk(kInside);
    Walk(kOutside);
    EXPECT_THAT(Panel(), ElementsAre("panel battle", "panel closed"));

    // From the start on, the test relies on elapsed frames. Six one-frame walks at 0.125 s make
    // 0.75 s and the two runs add 2.5 s, so the last entry is seen at 3.25 s, past the three
    // seconds. Adding or removing a walk shifts these times.
    Walk(kInside);
    start.Activate();
    EXPECT_EQ(starts, 1);
    Walk(kOutside);
    Walk(kInside);
    EXPECT_THAT(Panel(), ElementsAre("panel battle", "panel closed")) << "re-entering at once opens nothing";
    // Leaving closes the panel even when the entry before it opened nothing. That is why the next
    // expectation holds a lone "panel closed": the exit gives the line and the disarmed entry
    // gives none.
    Walk(kOutside);
    Run(2.0);
    Walk(kInside);
    EXPECT_THAT(Panel(), ElementsAre("panel closed")) << "still disarmed at 2.75 s";
    Walk(kOutside);
    Run(0.5);
    Walk(kInside);
    EXPECT_THAT(Panel(), ElementsAre("panel closed", "panel battle")) << "armed again after 3 s";
}

TEST_F(StartBattleZone, ATravelZoneOpensTheTravelVariant) {
    Make(true);
    Walk(kInside);
    EXPECT_THAT(Panel(), ElementsAre("panel travel"));
}

// ---- automatic battle zone ----

TEST_F(SpecialZonesFixture, AutomaticZoneStartsTheBattleOnLeavingAndReportsEveryStop) {
    game::TriggerZone &zone = InstantZone("AutoZone");
    Start(zone);
    Injected<game::AutoStartBattleTriggerZone>("AutoBattle",
                                               [&](game::AutoStartBattleTriggerZone &a) { a.triggerZone = &zone; });
    // No produceZone was set above, and injection reports this twice: first the missing reference,
    // then the search that found nothing. Both are cleared so that the count below covers the
    // visits alone.
    EXPECT_TRUE(log.Contains("[AutoStartBattleTriggerZone] produceZone not set : find in scene False"));
    EXPECT_TRUE(log.Contains("[AutoStartBattleTriggerZone] produceZone not set and not find in scene"));
    log.Clear();
    // Two visits rather than one show that the zone works again after a battle, without being
    // injected or started anew.
    for (int visit = 0; visit < 2; ++visit) {
        Walk(kInside);
        Walk(kOutside);
    }
    EXPECT_EQ(registryDouble.battleStarts, 2);
    size_t stops = 0;
    // Counts the lines by their full text, since Contains could tell that the error was logged but
    // not how often.
    for (const engine::LogLine &line : log.Lines())
        stops += line.text == "[AutoStartBattleTriggerZone] EndBattle logic not implement" ? 1 : 0;
    EXPECT_EQ(stops, 2u) << "the error on every stop";
}

// ---- capture zone ----

class CaptureZone : public SpecialZonesFixture {
protected:
    CaptureZone() {
        // The second argument is what Id returns later, so a grant of 30 reads "Wood 30".
        wood.SetIdentity("Game/Currency/Wood", "Wood");
        gold.SetIdentity("Game/Currency/Gold", "Gold");
    }
    game::CompleteLevelTriggerZone &Make(game::OcOpenIsland *island = nullptr) {
        game::TriggerZone &zone = InstantZone("CaptureZone");
        Start(zone);
        return Injected<game::CompleteLevelTriggerZone>("EnemyCastle", [&](game::CompleteLevelTriggerZone &c) {
            c.triggerZone = &zone;
            c.openIsland = island;
            // The middle amount has no currency. It stands between two valid ones to show that it
            // is skipped without ending the loop over the rest.
            c.addCurrencyOnCapture = {std::make_shared<game::CurrencyAmount>(&wood, 30),
                                      std::make_shared<game::CurrencyAmount>(nullptr, 99),
                                      std::make_shared<game::CurrencyAmount>(&gold, 5)};
        });
    }
    // An island whose building stands at `level`.
    game::OcOpenIsland &Island(int32_t level) {
        game::BuildingView &view = Injected<game::BuildingView>("Island", [&](game::BuildingView &v) {
            v.level = level;
            v.engine::Component::GameObject().AddComponent<game::OcOpenIsland>();
        });
        return *view.GetComponent<game::OcOpenIsland>();
    }
    // Lists the grants in the order they were made, as "Id amount", over the fixture's whole life.
    // Unlike Take it clears nothing, so later captures add to the list.
    std::vector<std::string> Granted() const {
        std::vector<std::string> granted;
        for (const auto &added : currency.added)
            granted.push_back(added.amount->Id() + " " + std::to_string(added.amount->Amount()));
        return granted;
    }
    game::CurrencyData wood;
    game::CurrencyData gold;
};

struct EnableRow {
    const char *name;
    bool isWin;
    // Levels from 0 up make a building at that level: 0 counts as closed, 1 as open.
    int islandLevel; // -1: no island
    bool enabled;
};

class CaptureEnabling : public CaptureZone, public ::testing::WithParamInterface<EnableRow> {};

TEST_P(CaptureEnabling, AWonBattleEnablesTheZoneUnlessItsIslandIsOpen) {
    const EnableRow &row = GetParam();
    game::CompleteLevelTriggerZone &capture = Make(row.islandLevel >= 0 ? &Island(row.islandLevel) : nullptr);
    EXPECT_FALSE(capture.TriggerZone()->GameObject().ActiveSelf()) << "hidden at injection";
    // The signal is handled inside Fire. The checks follow without a frame in between, so the zone
    // must have decided by the time the call returns.
    bus.Fire(game::SignalBattleComplete{row.isWin});
    EXPECT_EQ(capture.CanActivate(), row.enabled);
    EXPECT_EQ(capture.TriggerZone()->GameObject().ActiveSelf(), row.enabled);
}

// The four rows cover both conditions. A lost battle leaves the zone off; a won one turns it on
// without an island or with one at level 0, but not with one at level 1. The row names become test
// names, so they may hold only letters, digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(Rows, CaptureEnabling,
                         ::testing::Values(EnableRow{"Lost", false, -1, false},
                                           EnableRow{"WonNoIsland", true, -1, true},
                                           EnableRow{"WonClosedIsland", true, 0, true},
                                           EnableRow{"WonOpenIsland", true, 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CaptureZone, TheCaptureGrantsEachCurrencyOnceAndNeedsANewWinToRepeat) {
    game::CompleteLevelTriggerZone &capture = Make();
    bus.Fire(game::SignalBattleComplete{true});
    // Drops the lines noted so far, so that the joystick line below can only come from the
    // capture.
    Take();
    Walk(kInside);
    EXPECT_THAT(Granted(), ElementsAre("Wood 30", "Gold 5")) << "the amount without currency is skipped";
    EXPECT_THAT(Take(), ::testing::Contains("joystick hidden"));
    EXPECT_FALSE(capture.TriggerZone()->GameObject().ActiveSelf());

    // The zone's object is hidden by now and can't be entered, so the capture is asked for
    // directly. The count stays at the two grants of the first capture.
    capture.ActivateTriggerZone();
    EXPECT_EQ(currency.added.size(), 2u) << "no second capture without a new win";

    bus.Fire(game::SignalBattleComplete{true});
    capture.ActivateTriggerZone();
    // Two grants from each capture make four; the amount without currency is skipped the second
    // time as well.
    EXPECT_EQ(currency.added.size(), 4u);
}

TEST_F(CaptureZone, WithoutAnOpenIslandTheFlightsLogTheZoneAndComplete) {
    game::CompleteLevelTriggerZone &capture = Make();
    int completed = 0;
    // The island is missing in both calls: Make was given none, and the second call passes null
    // itself. Each must still run its completion, or a sequence chained on it would never go on.
    capture.FlyToOpenIsland([&] { ++completed; });
    capture.ShowHideClouds(nullptr, [&] { ++completed; });
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(
        log.Contains("[CompleteLevelTriggerZone] FlyToOpenIsland error : no open island to fly to from EnemyCastle"));
    EXPECT_TRUE(log.Contains("[CompleteLevelTriggerZone] ShowHideClouds error : no island clouds for EnemyCastle"));
}

TEST_F(CaptureZone, CloudsShrinkOverTwoSecondsAndTheirRootGoesAfterwards) {
    game::CompleteLevelTriggerZone &capture = Make();
    game::OcOpenIsland &island = Island(1);
    engine::SceneObject &clouds = scenes->CreateObject("Clouds");
    // The cloud is a child of the root because the two are checked apart: the children are scaled
    // down, while the root is switched off at the end.
    engine::SceneObject &cloud = scenes->CreateObject("Cloud");
    cloud.GetTransform().SetParent(&clouds.GetTransform(), false);
    island.CloudIslandRoot = &clouds;
    int completed = 0;
    capture.ShowHideClouds(&island, [&] { ++completed; });
    Run(1.0);
    EXPECT_GT(cloud.GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(completed, 0);
    // Nine frames after the first eight make 2.125 s, one frame past the two seconds, so the check
    // does not depend on how the last frame is rounded.
    Run(1.125);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(clouds.ActiveSelf());
}

// ---- cash-in zone ----

TEST_F(SpecialZonesFixture, AnItemPickedUpInACashInZoneGoesOnToThePanel) {
    game::TriggerZone &zone = InstantZone("CashIn");
    Start(zone);
    Injected<game::CurrenciesDropTriggerZone>("CashInZone",
                                              [&](game::CurrenciesDropTriggerZone &c) { c.triggerZone = &zone; });
    // Three items are carried in, and the entry alone drops them. The double then sets the stack
    // to 0, so each later pick-up must set it again.
    leader.stack = 3;
    Walk(kInside);
    EXPECT_THAT(Take(), ::testing::Contains("drop to panel 3"));
    leader.stack = 1;
    registryDouble.stacked.OnNext(nullptr);
    EXPECT_THAT(Take(), ::testing::Contains("drop to panel 1"));
    // The previous drop emptied the stack, so the same pick-up event now finds nothing to hand
    // over. The zone goes by the leader's stack, as the event itself carries null.
    registryDouble.stacked.OnNext(nullptr);
    EXPECT_THAT(Take(), ::testing::Not(::testing::Contains(::testing::StartsWith("drop")))) << "empty stack";
    Walk(kOutside);
    // A drop would have cleared the stack, so a count still at 2 proves that none took place.
    leader.stack = 2;
    registryDouble.stacked.OnNext(nullptr);
    EXPECT_EQ(leader.stack, 2) << "outside the zone nothing is cashed in";
}

// ---- storage area ----

class StorageArea : public SpecialZonesFixture {
protected:
    // The two parts stand 2 apart and overlap, so x = 1 lies in both while x = 3.5 lies in the
    // eastern one alone. The points are named by index, "Point0", "Point1" and so on, which lets a
    // test tell which one was chosen.
    game::LootDropTriggerZone &Make(std::vector<glm::vec3> points) {
        game::TriggerZone &west = InstantZone("StorageWest", {0, 0, 0});
        game::TriggerZone &east = InstantZone("StorageEast", {2, 0, 0});
        Start(west);
        Start(east);
        return Injected<game::LootDropTriggerZone>("Storage", [&](game::LootDropTriggerZone &s) {
            s.triggerZones = {&west, &east};
            for (size_t i = 0; i < points.size(); ++i) {
                engine::SceneObject &point = scenes->CreateObject("Point" + std::to_string(i));
                point.GetTransform().SetPosition(points[i]);
                s.lootDropPoints.push_back(&point.GetTransform());
            }
        });
    }
    // Takes the whole journal as well, so lines other than drops are lost with each call.
    Journal Drops() {
        Journal drops;
        for (const std::string &line : Take())
            if (line.rfind("drop", 0) == 0)
                drops.push_back(line);
        return drops;
    }
};

TEST_F(StorageArea, TwoOverlappingPartsDropTheStackOnlyAtTheSecondExit) {
    game::LootDropTriggerZone &storage = Make({{20, 0, 0}, {-9, 0, 0}});
    leader.stack = 4;
    Walk({1, 0, 0.5f});
    EXPECT_EQ(storage.ActivePartCount(), 2u);
    EXPECT_TRUE(leader.HasDropTriggerZoneActive);
    Walk({3.5f, 0, 0.5f});
    EXPECT_EQ(storage.ActivePartCount(), 1u);
    EXPECT_THAT(Drops(), IsEmpty()) << "still inside the second part";
    // This leaves the second part too, and the drop follows. From x = -7 the point at -9 is 2 away
    // and the one at 20 is 27 away, so the first point in the list loses to the nearer second one.
    Walk({-7, 0, 0});
    EXPECT_THAT(Drops(), ElementsAre("drop at -9")) << "at the point nearest to the leader";
    EXPECT_FALSE(leader.HasDropTriggerZoneActive);
}

TEST_F(StorageArea, LeavingWithAnEmptyStackKeepsTheLeadersFlag) {
    Make({{5, 0, 0}});
    Walk({1, 0, 0.5f});
    // Both parts are left in one step, yet with nothing to drop the flag is not cleared. In the
    // test above the flag went down together with the drop.
    Walk(kOutside);
    EXPECT_THAT(Drops(), IsEmpty());
    EXPECT_TRUE(leader.HasDropTriggerZoneActive);
}

struct PointRow {
    const char *name;
    std::vector<glm::vec3> points;
    // An index into `points`, which is also the number at the end of the point's name.
    int expected; // index, -1 for none
};

class NearestDropPoint : public StorageArea, public ::testing::WithParamInterface<PointRow> {};

TEST_P(NearestDropPoint, IsTheNearestAndTheFirstOnTies) {
    const PointRow &row = GetParam();
    game::LootDropTriggerZone &storage = Make(row.points);
    // The search starts from the given position, here the origin, and not from the leader.
    engine::Transform *found = storage.GetNearestLootDropPoint({0, 0, 0});
    if (row.expected < 0) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GameObject().Name(), "Point" + std::to_string(row.expected));
}

// An empty list gives null. In "Nearest" the distances are 5 and 2, so index 1 wins. In the tie
// the three points are each 3 away, and a later point must be strictly nearer to replace the
// first.
INSTANTIATE_TEST_SUITE_P(Rows, NearestDropPoint,
                         ::testing::Values(PointRow{"None", {}, -1}, PointRow{"Nearest", {{5, 0, 0}, {0, 0, 2}}, 1},
                                           PointRow{"TieGoesToTheFirst", {{0, 0, 3}, {3, 0, 0}, {-3, 0, 0}}, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace special_zones_test
