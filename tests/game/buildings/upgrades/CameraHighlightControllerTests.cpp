/*
 * Runs the camera's visits to buildings on stepped time and compares each stage with a time worked
 * out by hand. A building enters the queue through an unlock or a direct AddInQueue() call. The
 * run waits one second, blocks the leader and flies to each building in turn; there it pauses half
 * a second, shows the zone and runs the arrival action, then pauses half a second more. After the
 * last visit it flies back, frees the leader and runs the return actions. Tests that rely on
 * unlocks call Waiting(), StartWithSawmill(), LevelStart() and UnlockWaiting() in that order.
 */
#include "UpgradeFlowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>

namespace upgrade_flow_test {
namespace {

class CameraHighlightControllerTest : public UpgradeFlowFixture {
protected:
    // Records the feedback signal in the journal, where one line stands for one visit.
    CameraHighlightControllerTest() { Tap<game::SignalPlayFeedback>("SignalPlayFeedback"); }

    // A locked building that needs the sawmill at 2, with a build zone at `zoneAt`.
    Building Waiting(const std::string &name, const glm::vec3 &zoneAt) {
        Requires(name, {{"Sawmill", 2}});
        Building building = Scene(name, name);
        BuildTrigger(building, zoneAt);
        return building;
    }
    // The sawmill is saved at level 1, one short of what Waiting() asks for, so those buildings
    // are still locked when the level starts.
    void StartWithSawmill() {
        sawmill = Scene("Sawmill", "Sawmill", true);
        Saved("guid-Sawmill", 1);
        StartLevel();
        Step(0.25);
    }
    // The sawmill rises; its unlocks come a frame later.
    void UnlockWaiting() {
        sawmill.view->LevelUp(0);
        Step(kStep);
    }
    // Steps up to `limit` seconds, noting when each condition first holds.
    std::map<std::string, double> Timeline(const std::map<std::string, std::function<bool()>> &conditions,
                                           double limit) {
        // Conditions are polled after each step in the alphabetical order of their names, and no
        // longer once they have held. One that never holds gets no entry. Noted times fall on step
        // boundaries, which is why callers allow two steps of tolerance.
        std::map<std::string, double> first;
        double elapsed = 0.0;
        while (elapsed < limit) {
            Step(kStep);
            elapsed += kStep;
            for (const auto &[name, holds] : conditions) {
                if (first.count(name) == 0 && holds())
                    first[name] = elapsed;
            }
        }
        return first;
    }

    Building sawmill;
};

TEST_F(CameraHighlightControllerTest, TwoBuildingRunVisitsEachThenFliesBack) {
    Building farm = Waiting("Farm", {10, 0, 0});
    Building quarry = Waiting("Quarry", {10, 0, 10});
    game::TriggerZone &farmZone = *farm.object->GetComponent<game::OcBuildTrigger>()->BuildTriggerZone();
    game::TriggerZone &quarryZone = *quarry.object->GetComponent<game::OcBuildTrigger>()->BuildTriggerZone();
    // Only the farm gets an effect, so the first child under the pool root marks the farm's visit
    // and not the quarry's.
    farm.object->GetComponent<game::OcBuildTrigger>()->vfxBuildHighlightCamera = &PlainTemplate("VisitFx");
    StartWithSawmill();
    LevelStart();
    EXPECT_FALSE(highlight->HasMoveProcess());
    EXPECT_EQ(highlight->BuildingsQueueCount(), 0);

    UnlockWaiting(); // the request: time 0
    EXPECT_TRUE(highlight->HasMoveProcess());
    EXPECT_EQ(highlight->BuildingsQueueCount(), 2);
    // Both zones are hidden as soon as the buildings are queued, so that each can be revealed when
    // the camera gets there.
    EXPECT_FALSE(IsShown(farmZone));
    EXPECT_FALSE(IsShown(quarryZone));
    EXPECT_TRUE(IsFree()) << "nothing is blocked during the first wait";

    bool wasAtQuarry = false;
    auto timeline = Timeline({{"blocked", [&] { return IsBlocked(); }},
                              {"at farm",
                               [&] {
                                   return CameraAt({10, 0, 0});
                               }},
                              {"farm shown", [&] { return IsShown(farmZone); }},
                              {"farm effect", [&] { return pools->PoolRoot()->ChildCount() > 0; }},
                              {"left farm", [&] { return Camera().z > 0.0f; }},
                              {"at quarry",
                               [&] {
                                   // Remembers the arrival for "left quarry", which would
                                   // otherwise hold too early, while the camera is still at x
                                   // below 10 on its way to the farm. "at quarry" sorts before
                                   // "left quarry", so the flag is up to date within the same
                                   // step.
                                   return wasAtQuarry = wasAtQuarry || CameraAt({10, 0, 10});
                               }},
                              {"quarry shown", [&] { return IsShown(quarryZone); }},
                              {"left quarry", [&] { return wasAtQuarry && Camera().x < 10.0f; }},
                              {"free", [&] { return !highlight->HasMoveProcess(); }}},
                             6.0);
    // The flight home is the diagonal from (10, 10) at 25 units a second: 14.14 / 25 is about 0.57
    // s, so the run ends near 4.37.
    const double back = std::sqrt(200.0) / 25.0;
    // Each 10-unit leg takes 10 / 25 = 0.4 s. One second of waiting plus 0.4 gives 1.4 at the
    // farm, 0.5 more shows its zone at 1.9, and another 0.5 ends the visit at 2.4. The quarry
    // repeats the pattern from there.
    const std::map<std::string, double> expected{{"blocked", 1.0},      {"at farm", 1.4},     {"farm shown", 1.9},
                                                 {"farm effect", 1.9},  {"left farm", 2.4},   {"at quarry", 2.8},
                                                 {"quarry shown", 3.3}, {"left quarry", 3.8}, {"free", 3.8 + back}};
    for (const auto &[name, at] : expected) {
        // Checked first because timeline[name] would insert a zero for a missing entry and hide
        // the real reason for the failure.
        ASSERT_EQ(timeline.count(name), 1u) << name << " never happened";
        EXPECT_NEAR(timeline[name], at, 2 * kStep) << name;
    }
    EXPECT_EQ(Lines("SignalPlayFeedback").size(), 2u) << "one feedback per visit";
    EXPECT_TRUE(CameraAt({0, 0, 0}));
    EXPECT_TRUE(IsFree());
    EXPECT_EQ(highlight->BuildingsQueueCount(), 0);
}

TEST_F(CameraHighlightControllerTest, QueueCountAndRunMarkFromTheFirstRequestToTheReturn) {
    Waiting("Farm", {5, 0, 0});
    StartWithSawmill();
    LevelStart();
    UnlockWaiting();
    EXPECT_EQ(highlight->BuildingsQueueCount(), 1);
    // One step past the first wait: the building leaves the queue when the flight to it begins,
    // not when the camera arrives.
    Step(1.0 + kStep);
    EXPECT_EQ(highlight->BuildingsQueueCount(), 0) << "the visited building no longer counts";
    EXPECT_TRUE(highlight->HasMoveProcess());
    // Strictly between 5 and 0 means under way; at exactly 5 the camera would still be pausing at
    // the farm.
    StepUntil([&] { return Camera().x < 5.0f && Camera().x > 0.0f; });
    EXPECT_TRUE(highlight->HasMoveProcess()) << "still flying back";
    StepUntil([&] { return CameraAt({0, 0, 0}); });
    EXPECT_FALSE(highlight->HasMoveProcess());
}

TEST_F(CameraHighlightControllerTest, WaitsBeforeTheFlightsCountRealTime) {
    Building farm = Scene("Farm", "Farm", true);
    BuildTrigger(farm, {5, 0, 0});
    StartWithSawmill();
    time.SetTimeScale(0.5f);
    bool arrived = false;
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { arrived = true; });
    // Stops one step short of the second and then goes one step past it, so the wait is pinned to
    // within a step. If it followed the 0.5 time scale, it would take two seconds. The pause below
    // is checked in the same way.
    Step(1.0 - kStep);
    EXPECT_FALSE(IsBlocked());
    Step(2 * kStep);
    EXPECT_TRUE(IsBlocked()) << "the first flight after one second of real time";
    StepUntil([&] { return CameraAt({5, 0, 0}); });
    Step(0.5 - kStep);
    EXPECT_FALSE(arrived);
    Step(2 * kStep);
    EXPECT_TRUE(arrived) << "half the pause in real time";
}

// A building already in the queue is not added again, and the action of the later request is
// dropped with it.
TEST_F(CameraHighlightControllerTest, SameBuildingTwiceGivesOneVisitWithTheFirstAction) {
    Building farm = Scene("Farm", "Farm", true);
    BuildTrigger(farm, {5, 0, 0});
    StartWithSawmill();
    Journal actions;
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { actions.push_back("first"); });
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { actions.push_back("second"); });
    EXPECT_EQ(highlight->BuildingsQueueCount(), 1);
    StepUntil([&] { return !highlight->HasMoveProcess(); });
    EXPECT_EQ(actions, Journal{"first"});
    EXPECT_EQ(Lines("SignalPlayFeedback").size(), 1u);
}

TEST_F(CameraHighlightControllerTest, RequestDuringTheFirstHalfOfItsPauseIsIgnored) {
    Building farm = Scene("Farm", "Farm", true);
    BuildTrigger(farm, {5, 0, 0});
    StartWithSawmill();
    Journal actions;
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { actions.push_back("first"); });
    // The camera has just arrived: the farm has left the queue, but its action has not run yet. A
    // request at this moment is dropped, not queued for a second visit.
    StepUntil([&] { return CameraAt({5, 0, 0}); });
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { actions.push_back("again"); });
    EXPECT_EQ(highlight->BuildingsQueueCount(), 0);
    StepUntil([&] { return !highlight->HasMoveProcess(); });
    EXPECT_EQ(actions, Journal{"first"});
}

TEST_F(CameraHighlightControllerTest, KeptReturnActionsRunOnceEachInOrderAfterTheReturn) {
    Building farm = Scene("Farm", "Farm", true);
    BuildTrigger(farm, {5, 0, 0});
    Building quarry = Scene("Quarry", "Quarry", true);
    BuildTrigger(quarry, {0, 0, 5});
    StartWithSawmill();
    Journal returns;
    highlight->AddInQueue(*farm.view, {}, [&] { returns.push_back("farm " + std::to_string(IsFree())); });
    highlight->AddInQueue(*quarry.view, {}, [&] { returns.push_back("quarry"); });
    // The farm is already queued, so this adds no visit, but its return action is kept all the
    // same. Return actions therefore follow the requests, not the visits.
    highlight->AddInQueue(*farm.view, {}, [&] { returns.push_back("farm again"); });
    StepUntil([&] { return CameraAt({0, 0, 5}); });
    EXPECT_TRUE(returns.empty());
    StepUntil([&] { return !highlight->HasMoveProcess(); });
    EXPECT_EQ(returns, (Journal{"farm 1", "quarry", "farm again"})) << "the leader is free when they run";
    // Long enough for a repeat to show if the actions were not cleared after they ran.
    Step(3.0);
    EXPECT_EQ(returns.size(), 3u) << "once each";
}

// The farm has only an upgrade zone and the quarry has no zone, so the two visits cover both
// fallbacks: first the upgrade zone's place, then the building's own position.
TEST_F(CameraHighlightControllerTest, BuildingWithoutABuildZoneIsVisitedAtItsUpgradeZoneElseItself) {
    Building farm = Scene("Farm", "Farm", true);
    UpgradeTrigger(farm, {-6, 0, 0});
    Building quarry = Scene("Quarry", "Quarry", true);
    quarry.object->GetTransform().SetPosition({0, 0, -8});
    StartWithSawmill();
    Journal arrived;
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) {
        arrived.push_back(CameraAt({-6, 0, 0}) ? "farm zone" : "farm ?");
    });
    highlight->AddInQueue(*quarry.view, [&](game::BuildingView &) {
        arrived.push_back(CameraAt({0, 0, -8}) ? "quarry" : "quarry ?");
    });
    StepUntil([&] { return !highlight->HasMoveProcess(); });
    EXPECT_EQ(arrived, (Journal{"farm zone", "quarry"}));
}

TEST_F(CameraHighlightControllerTest, UnlockBeforeTheLevelStartIsNotVisitedAndKeepsItsZone) {
    // The saved sawmill at level 1 already meets this requirement, so the farm unlocks while the
    // level is being restored, before the start signal.
    Requires("Farm", {{"Sawmill", 1}});
    Building farm = Scene("Farm", "Farm");
    BuildTrigger(farm, {5, 0, 0});
    sawmill = Scene("Sawmill", "Sawmill", true);
    Saved("guid-Sawmill", 1);
    StartLevel();
    Step(kStep); // the restore's unlock pass, then the level start
    EXPECT_FALSE(farm.view->IsLocked());
    const auto unlock = std::find(journal.begin(), journal.end(), "OnBuildingUnlock Farm");
    const auto start = std::find(journal.begin(), journal.end(), "SignalLevelStart");
    ASSERT_NE(start, journal.end());
    // If the unlock were missing, its iterator would be the journal's end, which is not before
    // start, so this check covers that case too.
    EXPECT_LT(unlock, start);
    EXPECT_FALSE(highlight->HasMoveProcess());
    EXPECT_TRUE(IsShown(*farm.object->GetComponent<game::OcBuildTrigger>()->BuildTriggerZone()));
}

// Each row spoils one condition for a visit and leaves the others met: the building is an enemy,
// has no build zone, or has the highlight switched off.
struct NoVisitRow {
    const char *name;
    bool isEnemy;
    bool hasBuildZone;
    bool shouldHighlightCamera;

    friend void PrintTo(const NoVisitRow &row, std::ostream *out) { *out << row.name; }
};

class NoUnlockVisit : public CameraHighlightControllerTest, public testing::WithParamInterface<NoVisitRow> {};

TEST_P(NoUnlockVisit, UnlockedBuildingIsNotVisited) {
    Requires("Farm", {{"Sawmill", 2}});
    Building farm = Scene("Farm", "Farm");
    farm.view->isEnemy = GetParam().isEnemy;
    if (GetParam().hasBuildZone)
        BuildTrigger(farm, {5, 0, 0}).shouldHighlightCamera = GetParam().shouldHighlightCamera;
    StartWithSawmill();
    LevelStart();
    UnlockWaiting();
    EXPECT_FALSE(highlight->HasMoveProcess());
    // A zone is hidden only for a coming visit, so without one it has to stay visible. The row
    // without a build zone has no component to ask.
    if (GetParam().hasBuildZone) {
        EXPECT_TRUE(IsShown(*farm.object->GetComponent<game::OcBuildTrigger>()->BuildTriggerZone()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NoUnlockVisit,
                         testing::Values(NoVisitRow{"Enemy", true, true, true},
                                         NoVisitRow{"NoBuildZone", false, false, true},
                                         NoVisitRow{"HighlightOff", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The 12.5 units take 12.5 / 25 = 0.5 s each way with a one-second pause between: there at 0.5,
// turning back at 1.5, done at 2.0. Unlike a queued run, this flight has no wait first and blocks
// the leader at once.
TEST_F(CameraHighlightControllerTest, SingleTargetFliesPausesAndReturnsWithoutMarkingARun) {
    StartWithSawmill();
    engine::SceneObject &goal = scenes->CreateObject("Goal");
    goal.GetTransform().SetPosition({0, 0, 12.5f});
    bool completed = false;
    engine::Tween flight = highlight->MoveCameraToTarget(goal.GetTransform(), [&] { completed = true; });
    EXPECT_TRUE(flight.IsActive());
    EXPECT_TRUE(IsBlocked());
    EXPECT_FALSE(highlight->HasMoveProcess());
    bool wasThere = false;
    auto timeline = Timeline({{"there",
                               [&] {
                                   return wasThere = wasThere || CameraAt({0, 0, 12.5f});
                               }},
                              {"toward the leader", [&] { return wasThere && Camera().z < 12.5f; }},
                              {"done", [&] { return completed; }}},
                             3.0);
    EXPECT_NEAR(timeline["there"], 0.5, 2 * kStep);
    EXPECT_NEAR(timeline["toward the leader"], 1.5, 2 * kStep);
    EXPECT_NEAR(timeline["done"], 2.0, 2 * kStep);
    EXPECT_TRUE(IsFree());
}

TEST_F(CameraHighlightControllerTest, SecondFlightReplacesTheFirstWhoseArrivalNeverHappens) {
    Building farm = Scene("Farm", "Farm", true);
    BuildTrigger(farm, {10, 0, 0});
    StartWithSawmill();
    bool arrived = false;
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { arrived = true; });
    // Just past the first wait, so the 0.4 s flight to the farm has begun but is far from over
    // when the next call takes the camera.
    Step(1.0 + 2 * kStep);
    cameraController.MoveToBySpeed({0, 0, -5}, 25.0f);
    Step(3.0);
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(CameraAt({0, 0, -5}));
    EXPECT_TRUE(highlight->HasMoveProcess()) << "the run waits on an arrival that never comes";
}

TEST_F(CameraHighlightControllerTest, DisposeStopsTheWaitsAndFlights) {
    Building farm = Scene("Farm", "Farm", true);
    BuildTrigger(farm, {10, 0, 0});
    StartWithSawmill();
    bool arrived = false;
    highlight->AddInQueue(*farm.view, [&](game::BuildingView &) { arrived = true; });
    Step(1.0 + 2 * kStep);
    // Taken in mid-flight, before Dispose(). Three more seconds would be plenty to reach the farm,
    // so an unchanged position shows that the flight itself was stopped.
    const glm::vec3 stopped = Camera();
    highlight->Dispose();
    Step(3.0);
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(CameraAt(stopped));
}

} // namespace
} // namespace upgrade_flow_test
