/*
 * Sends building upgrade requests over the signal bus and checks what follows: the level, the
 * analytics, the camera, the wall effects and the unlocks held back meanwhile. A test places its
 * buildings and triggers first, then starts the level, fires the request and steps the clock by
 * hand. The plain action finishes inside the signal call, while the castle expansion raises the
 * level at once and finishes after a flight out, the effects and the flight back. Either way the
 * held unlocks are released before the upgrade is announced, and the shared journal records that
 * order.
 */
#include "UpgradeFlowFixture.h"

#include "game/buildings/upgrades/UpgradeBuildingData.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <stdexcept>

namespace upgrade_flow_test {
namespace {

// Buildings are entered in the scene data that the level start reads, so the tests call these
// placing helpers before StartLevel.
class UpgradeBuildingControllerTest : public UpgradeFlowFixture {
protected:
    // A scene building with `looks` looks, saved at `level`.
    Building Placed(const std::string &name, int looks, int32_t level, bool activateOnStart = true) {
        Building building = MakeBuilding(name, looks);
        // The data id equals the name, which lets a requirement written as Quarry needing Sawmill
        // at 2 find both buildings.
        building.view->buildingDataId = name;
        building.view->activateOnStart = activateOnStart;
        sceneData.Buildings.emplace_back(*building.view);
        sceneData.BuildingsAll.emplace_back(*building.view);
        // Level 0 writes no save record; the tests use it for a building that has not been built
        // yet.
        if (level > 0)
            Saved("guid-" + name, level);
        return building;
    }
    // The castle, expanding, its camera target `distance` ahead of the leader
    // and five wall points in the look of `wallLevel`.
    Building ExpandingCastle(int32_t level, float distance = 25.0f, int wallLevel = 3) {
        // Four looks are needed because the wall points go under the look's child at index 3, the
        // level that a castle saved at 2 expands to.
        Building castle = Placed("Castle", 4, level);
        game::OcUpgradeTrigger &trigger = UpgradeTrigger(castle, {0, 0, 4});
        trigger.upgradeAction = game::EBuildingUpgradeAction::CastleExpand;
        engine::SceneObject &target = Child(*castle.object, "CameraTarget");
        // The flight covers 25 units a second, so the default distance makes each leg last one
        // second.
        target.GetTransform().SetPosition({0, 0, distance});
        trigger.vfxCameraTarget = &target;
        trigger.vfxUpgradeSpawnInWall = &PlainTemplate("WallFx");
        engine::SceneObject &wall = castle.look->GameObject().GetTransform().GetChild(wallLevel).GameObject();
        // The x positions run from 0 to 4, so an effect's rounded x tells which wall point it was
        // spawned at.
        for (int i = 0; i < 5; ++i)
            Child(wall, "FXCastleUpgradePoint").GetTransform().SetPosition({float(i), 0, 0});
        return castle;
    }
    // Keeps growing over repeated calls of WallEffects, so a point stays noted after its effect
    // has gone from the pool.
    std::set<int> placed;
    void Upgrade(Building &building) { bus.Fire(game::SignalStartBuildingUpgrade{building.view->Entity()}); }
    // Wall effects alive now; each point sits at its own x, noted in `placed`.
    size_t WallEffects() {
        size_t count = 0;
        engine::Transform *root = pools->PoolRoot();
        for (int i = 0; i < static_cast<int>(root->ChildCount()); ++i) {
            engine::Transform &child = root->GetChild(i);
            // Matched as a part of the name, so a pooled instance whose name adds something to the
            // template's name is still found.
            if (child.GameObject().Name().find("WallFx") == std::string::npos)
                continue;
            ++count;
            // Rounded because the position is a float, and a plain cast would turn a value
            // slightly below 3 into 2.
            placed.insert(static_cast<int>(std::lround(child.Position().x)));
        }
        return count;
    }
};

// --- None ---

TEST_F(UpgradeBuildingControllerTest, NoneUpgradeIsCompleteWhenTheSignalReturns) {
    Requires("Quarry", {{"Sawmill", 2}});
    Building castle = Placed("Castle", 3, 1);
    UpgradeTrigger(castle, {0, 0, 4});
    Building sawmill = Placed("Sawmill", 3, 1);
    Building quarry = Placed("Quarry", 2, 0, false);
    StartLevel();
    Step(0.25);
    LevelStart();

    // Another presentation holds unlocks back while the sawmill rises.
    controller->SetBlockUnlockBuilding(true);
    // Raises the sawmill from 1 to 2, which meets the quarry's requirement. With the block set,
    // the unlock goes to the waiting list instead of taking place.
    sawmill.view->LevelUp(0);
    Step(kStep);
    ASSERT_EQ(controller->GetBlockedUnlockBuilding().size(), 1u) << "the quarry is held back";

    // Cleared so that the lines compared below can only come from the castle's upgrade.
    journal.clear();
    // The castle has nothing to do with the quarry's requirement, yet its completion clears the
    // block and lets the quarry unlock.
    Upgrade(castle);
    EXPECT_EQ(castle.view->Level(), 2);
    EXPECT_FALSE(controller->BlockUnlockBuilding());
    EXPECT_FALSE(quarry.view->IsLocked());
    EXPECT_EQ(Lines("OnBuildingUnlock"), Journal{"OnBuildingUnlock Quarry"}) << "one switch: any completion releases";
    const auto unlock = std::find(journal.begin(), journal.end(), "OnBuildingUnlock Quarry");
    const auto upgraded = std::find(journal.begin(), journal.end(), "SignalBuildingUpgrade");
    // Needed before the order check: if the announcement were missing, its iterator would be the
    // end and the unlock would still compare as earlier.
    ASSERT_NE(upgraded, journal.end());
    EXPECT_LT(unlock, upgraded) << "released before the upgrade is announced";
    EXPECT_TRUE(IsFree());
}

// --- Analytics, whatever the action ---

struct AnalyticsRow {
    const char *name;
    game::EBuildingUpgradeAction action;
    // When false, no mission record is created, and the two analytics events must still be sent.
    bool hasMissionData;

    // GoogleTest finds this by argument lookup and prints the row's name in failures instead of
    // its raw bytes.
    friend void PrintTo(const AnalyticsRow &row, std::ostream *out) { *out << row.name; }
};

class UpgradeAnalytics : public UpgradeBuildingControllerTest, public testing::WithParamInterface<AnalyticsRow> {};

TEST_P(UpgradeAnalytics, CastleFromTwoToThreeReportsTheLevelItReaches) {
    // Both rows start from the same expanding castle. The action is overwritten after StartLevel,
    // so the None row differs only in its action and its mission data.
    Building castle = ExpandingCastle(2);
    gameData->LevelPlayerVirtual = 7;
    if (GetParam().hasMissionData)
        gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(0);
    StartLevel();
    castle.object->GetComponent<game::OcUpgradeTrigger>()->upgradeAction = GetParam().action;
    LevelStart();

    Upgrade(castle);
    // Compared before any step, so even the expansion reports within the signal call. For a castle
    // going from 2 to 3 the first event carries the level it leaves, 2, and the second names the
    // level it reaches, 3. The virtual player level goes from 7 to 8 and is already raised in the
    // report.
    EXPECT_EQ(analytics, (Journal{"castle_improved building_name=Castle_upgrade_2",
                                  "level_complete_advance tag=Upgrade,level_player_virtual=8,"
                                  "extra=Upgrade Castle to level 3"}));
    EXPECT_EQ(gameData->LevelPlayerVirtual, 8);
    if (GetParam().hasMissionData) {
        ASSERT_NE(gameData->MissionAnalyticsData->BuildingsUpgrade, nullptr);
        EXPECT_EQ(*gameData->MissionAnalyticsData->BuildingsUpgrade, std::vector<std::string>{"Castle"});
    }
    // The expansion announces itself only after the camera is back, so time has to run. For the
    // None action the line is already in the journal.
    StepUntil([&] { return !Lines("SignalBuildingUpgrade").empty(); });
    EXPECT_EQ(castle.view->Level(), 3);
}

INSTANTIATE_TEST_SUITE_P(Actions, UpgradeAnalytics,
                         testing::Values(AnalyticsRow{"None", game::EBuildingUpgradeAction::None, true},
                                         AnalyticsRow{"CastleExpand", game::EBuildingUpgradeAction::CastleExpand,
                                                      false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpgradeBuildingControllerTest, HintShowsTheDescriptionOnlyForABuildingWithUpgradeData) {
    Building castle = Placed("Castle", 3, 1);
    UpgradeTrigger(castle, {0, 0, 4});
    StartLevel();
    Upgrade(castle);
    EXPECT_TRUE(hints.captions.empty()) << "no upgrade table, no hint";

    // An empty table is enough for the hint: what counts is that the view has one, not which steps
    // it holds.
    game::UpgradeBuildingData upgradeData;
    castle.view->upgradeData = &upgradeData;
    Upgrade(castle);
    EXPECT_EQ(hints.captions, std::vector<std::string>{castle.view->GetDescriptionLocalize()});
}

// --- CastleExpand ---

TEST_F(UpgradeBuildingControllerTest, CastleExpandTimelineWithTheDefaults) {
    // The checks are placed on both sides of each expected change instead of on it. At 1.25 s no
    // effect may exist, and at 1.375 s at least one must, so small rounding in the steps does not
    // matter.
    Building castle = ExpandingCastle(2);
    StartLevel();
    LevelStart();
    engine::LogCapture log;

    Upgrade(castle);
    EXPECT_EQ(castle.view->Level(), 3) << "the level rises at once";
    // Level and look change at different times: Level() already returns 3, while this flag stays
    // set until the camera has arrived and the new castle may be seen.
    EXPECT_TRUE(castle.look->ShouldApplyForFirstElement);
    EXPECT_TRUE(Lines("SignalBuildingUpgrade").empty());

    Step(0.25);
    EXPECT_TRUE(IsFree()) << "the game-time pause before the fly-out";
    EXPECT_FLOAT_EQ(FieldOfView(), kFieldOfView);
    Step(0.125); // 0.375 s
    EXPECT_TRUE(IsBlocked());
    EXPECT_GT(FieldOfView(), kFieldOfView) << "zooming out";
    EXPECT_GT(Camera().z, 0.0f) << "flying out";

    Step(0.875); // 1.25 s
    EXPECT_TRUE(castle.look->ShouldApplyForFirstElement);
    EXPECT_EQ(WallEffects(), 0u);
    Step(0.125); // 1.375 s
    EXPECT_FALSE(castle.look->ShouldApplyForFirstElement) << "the full castle shows when the zoom-out ends";
    EXPECT_TRUE(CameraAt({0, 0, 25}));
    EXPECT_GE(WallEffects(), 1u);
    // Twelve steps cover 0.375 s, so one kStep is 1/32 s. The count is ignored here; the calls are
    // made for the points they add to the set.
    for (int i = 0; i < 12; ++i) { // to 1.75 s
        Step(kStep);
        WallEffects();
    }
    EXPECT_EQ(placed, (std::set<int>{0, 1, 2, 3, 4})) << "one effect at each wall point";

    Step(0.3125); // 2.0625 s: wall effects done at 1.8, the pause runs to 2.1
    EXPECT_TRUE(CameraAt({0, 0, 25}));
    Step(0.125); // 2.1875 s
    EXPECT_LT(Camera().z, 25.0f) << "the return flight";
    EXPECT_LT(FieldOfView(), kFieldOfView + config.CameraIncrementFov()) << "zooming in";
    EXPECT_TRUE(IsBlocked());
    EXPECT_TRUE(Lines("SignalBuildingUpgrade").empty());

    const double flight = StepUntil([&] { return !Lines("SignalBuildingUpgrade").empty(); });
    // The return began at 2.1 s and the clock stands at 2.1875 s, so 0.0875 s of the one-second
    // flight is used and about 0.9125 s is left. The tolerance is a little over two steps.
    EXPECT_NEAR(flight, 1.0 - 0.0875, 0.07) << "distance / 25 from 2.1 s";
    EXPECT_TRUE(CameraAt({0, 0, 0}));
    EXPECT_TRUE(IsFree());
    EXPECT_FALSE(controller->BlockUnlockBuilding());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << building_view_test::Joined(log);
}

TEST_F(UpgradeBuildingControllerTest, UnlocksOfTheNewLevelWaitForTheReturnThenGetTheirVisit) {
    // The castle rises from 2 to 3 in this test, which is just what the farm needs, so its unlock
    // falls due while the expansion still holds unlocks back.
    Requires("Farm", {{"Castle", 3}});
    Building castle = ExpandingCastle(2);
    Building farm = Placed("Farm", 2, 0, false);
    game::OcBuildTrigger &farmZone = BuildTrigger(farm, {10, 0, 0});
    Building sawmill = Placed("Sawmill", 3, 1);
    game::OcUpgradeTrigger &sawmillZone = UpgradeTrigger(sawmill, {-10, 0, 0});
    sawmillZone.shouldHighlightWhenUpgradeAvailable = true;
    sawmillZone.vfxUpgradeAvailableHighlightCamera = &PlainTemplate("AvailableFx");
    StartLevel();
    Step(0.25);
    LevelStart();

    Upgrade(castle);
    Step(0.5);
    // Sent in the middle of the expansion. The sawmill's zone must stay on for now, since it is
    // switched off only when its visit is queued at the end.
    bus.Fire(game::SignalUpgradeAvailable{sawmill.view->Entity()});
    EXPECT_TRUE(sawmillZone.UpgradeTriggerZone()->GameObject().ActiveSelf()) << "waits for the expansion";
    StepUntil([&] { return !Lines("SignalBuildingUpgrade").empty(); });
    EXPECT_TRUE(Lines("OnBuildingUnlock Farm").size() == 1u) << "released at the end";
    EXPECT_LT(std::find(journal.begin(), journal.end(), "OnBuildingUnlock Farm"),
              std::find(journal.begin(), journal.end(), "SignalBuildingUpgrade"));
    EXPECT_FALSE(IsShown(*farmZone.BuildTriggerZone())) << "hidden until its visit";
    EXPECT_FALSE(sawmillZone.UpgradeTriggerZone()->GameObject().ActiveSelf()) << "off until its visit";
    EXPECT_TRUE(highlight->HasMoveProcess());
    // Both buildings are still counted although the move process has started, so the number
    // includes the visit being made.
    EXPECT_EQ(highlight->BuildingsQueueCount(), 2);

    // The order matters: the farm's unlock is visited first, and the sawmill's available upgrade
    // follows without a return to the leader being checked in between.
    StepUntil([&] { return CameraAt({10, 0, 0}); });
    EXPECT_TRUE(IsBlocked());
    // A zone appears half a second after the camera arrives; the extra step makes sure that moment
    // has passed.
    Step(0.5 + kStep);
    EXPECT_TRUE(IsShown(*farmZone.BuildTriggerZone()));
    StepUntil([&] { return CameraAt({-10, 0, 0}); });
    EXPECT_FALSE(sawmillZone.UpgradeTriggerZone()->GameObject().ActiveSelf()) << "off during its visit";
    Step(0.5 + kStep);
    EXPECT_TRUE(sawmillZone.UpgradeTriggerZone()->GameObject().ActiveSelf()) << "on after its arrival";
    ASSERT_GT(pools->PoolRoot()->ChildCount(), 0) << "with the effect";
    // The newest effect is expected as the last child of the pool root, so anything spawned after
    // it would be examined in its place.
    engine::Transform &effect = pools->PoolRoot()->GetChild(pools->PoolRoot()->ChildCount() - 1);
    EXPECT_NE(effect.GameObject().Name().find("AvailableFx"), std::string::npos);
    EXPECT_LT(glm::distance(effect.Position(), glm::vec3(-10, 0, 0)), 1e-3f) << "at the upgrade zone";
    StepUntil([&] { return !highlight->HasMoveProcess(); });
    EXPECT_TRUE(CameraAt({0, 0, 0}));
    EXPECT_TRUE(IsFree());
}

// --- Wall effects ---

struct WallRow {
    const char *name;
    // Tells game time from real time: at 0.5 a gap of 0.1 s in game time takes 0.2 s of stepping.
    float timeScale;

    friend void PrintTo(const WallRow &row, std::ostream *out) { *out << row.name; }
};

class WallEffectTimeline : public UpgradeBuildingControllerTest, public testing::WithParamInterface<WallRow> {};

TEST_P(WallEffectTimeline, FiveStartsApartAndCompletionAfterTheLongerOfSpanAndLifetimeInRealTime) {
    Building castle = ExpandingCastle(2);
    game::OcUpgradeTrigger &trigger = *castle.object->GetComponent<game::OcUpgradeTrigger>();
    // At normal speed the five starts span 0.4 s, so a lifetime of 0.8 s is the longer of the two
    // and decides when the effects count as complete.
    trigger.vfxLifetime = 0.8f;
    // With no pause before the return, the moment the camera starts back is the moment of
    // completion, which can't be observed directly here.
    trigger.delayBeforeBackCamera = 0.0f;
    trigger.delayBeforeStart = 0.0f;
    StartLevel();
    LevelStart();
    time.SetTimeScale(GetParam().timeScale);

    Upgrade(castle);
    // Stops at the first effect, and that moment is time zero for everything measured below, hence
    // the 0.0 already in the list.
    StepUntil([&] { return WallEffects() > 0; });
    std::vector<double> starts{0.0};
    double elapsed = 0.0;
    // The five-second limit ends the loop when effects fail to appear, and the size check after it
    // then reports the failure.
    while (starts.size() < 5 && elapsed < 5.0) {
        const size_t before = WallEffects();
        Step(kStep);
        elapsed += kStep;
        // A start is seen as a rise in the living count over one step, so two starts in the same
        // step would be noted as one. At 0.1 s apart and 1/32 s a step they fall in different
        // steps.
        if (WallEffects() > before)
            starts.push_back(elapsed);
    }
    ASSERT_EQ(starts.size(), 5u);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] * GetParam().timeScale, 0.1 * double(i), kStep) << "effect " << i << " in game time";

    // The return starts with the completion (no pause set).
    const double returning = elapsed + StepUntil([&] { return Camera().z < 25.0f; });
    // The expected 0.8 s is the same for both rows: slowing the game stretches the gaps between
    // starts but not the wait for completion.
    EXPECT_NEAR(returning, 0.8, 2 * kStep) << "0.8 s of real time after the first effect";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WallEffectTimeline,
                         testing::Values(WallRow{"Normal", 1.0f}, WallRow{"HalfSpeed", 0.5f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpgradeBuildingControllerTest, MissingWallEffectIsLoggedAndTheUpgradeStillCompletes) {
    Building castle = ExpandingCastle(2);
    castle.object->GetComponent<game::OcUpgradeTrigger>()->vfxUpgradeSpawnInWall = nullptr;
    StartLevel();
    LevelStart();
    // Opened after the level start, so it holds only what the upgrade itself logs.
    engine::LogCapture log;
    Upgrade(castle);
    StepUntil([&] { return !Lines("SignalBuildingUpgrade").empty(); });
    EXPECT_TRUE(log.Contains("vfxUpgradeSpawnInWall is NULL Castle")) << building_view_test::Joined(log);
    EXPECT_EQ(WallEffects(), 0u);
    EXPECT_EQ(castle.view->Level(), 3);
    EXPECT_FALSE(castle.look->ShouldApplyForFirstElement) << "the show action ran";
    EXPECT_FALSE(controller->BlockUnlockBuilding());
    EXPECT_TRUE(IsFree());
}

TEST_F(UpgradeBuildingControllerTest, WithoutACameraTargetTheShowAndCompletionRunAfterThePause) {
    Building castle = ExpandingCastle(2);
    castle.object->GetComponent<game::OcUpgradeTrigger>()->vfxCameraTarget = nullptr;
    StartLevel();
    LevelStart();
    engine::LogCapture log;
    Upgrade(castle);
    // The pause before the start still applies without a target: nothing is announced at 0.25 s,
    // and at 0.375 s the show action and the completion have both run.
    Step(0.25);
    EXPECT_TRUE(Lines("SignalBuildingUpgrade").empty());
    Step(0.125);
    EXPECT_TRUE(log.Contains("vfxCameraTarget is NULL Castle")) << building_view_test::Joined(log);
    EXPECT_EQ(Lines("SignalBuildingUpgrade").size(), 1u);
    EXPECT_FALSE(castle.look->ShouldApplyForFirstElement);
    EXPECT_TRUE(IsFree()) << "the camera never left";
}

// --- Bad requests ---

TEST_F(UpgradeBuildingControllerTest, RequestWithoutAnUpgradeTriggerRaisesTheLevelAndLogs) {
    Requires("Quarry", {{"Sawmill", 2}});
    Building sawmill = Placed("Sawmill", 3, 1);
    Building quarry = Placed("Quarry", 2, 0, false);
    StartLevel();
    Step(0.25);
    LevelStart();
    engine::LogCapture log;

    // The sawmill has no trigger, so there is no action to choose. The request still raises the
    // level, reports both analytics events and completes, which lets the quarry's requirement of
    // level 2 take effect.
    Upgrade(sawmill);
    EXPECT_EQ(sawmill.view->Level(), 2);
    EXPECT_TRUE(log.Contains("Sawmill has no upgrade trigger")) << building_view_test::Joined(log);
    EXPECT_EQ(Lines("SignalBuildingUpgrade").size(), 1u);
    EXPECT_EQ(analytics.size(), 2u);
    EXPECT_FALSE(controller->BlockUnlockBuilding());
    Step(kStep);
    EXPECT_FALSE(quarry.view->IsLocked());
    EXPECT_FALSE(highlight->HasMoveProcess()) << "no upgrade-available visit";
}

TEST_F(UpgradeBuildingControllerTest, ActionOutsideTheEnumerationThrowsAndTheSignalPathUpgradesPlainly) {
    Building castle = Placed("Castle", 3, 1);
    game::OcUpgradeTrigger &trigger = UpgradeTrigger(castle, {0, 0, 4});
    // A scene file could hold a number that matches no action; the cast puts such a value into the
    // trigger.
    trigger.upgradeAction = static_cast<game::EBuildingUpgradeAction>(7);
    StartLevel();
    LevelStart();
    // The direct call lets the exception out and leaves the level alone, as the request below
    // still takes the castle from 1 to 2.
    EXPECT_THROW(upgrades->ShowUpgradeFx(*castle.view->Entity()), std::out_of_range);

    engine::LogCapture log;
    Upgrade(castle);
    EXPECT_EQ(castle.view->Level(), 2) << "the payment is not lost";
    EXPECT_EQ(Lines("SignalBuildingUpgrade").size(), 1u);
    // Exactly one error is allowed: the failed presentation is reported once, and the plain
    // completion after it adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << building_view_test::Joined(log);
    EXPECT_FALSE(controller->BlockUnlockBuilding());
}

// --- Upgrade-available highlight ---

TEST_F(UpgradeBuildingControllerTest, UpgradeAvailableIsVisitedOnceWithItsZoneOffUntilArrival) {
    Building sawmill = Placed("Sawmill", 3, 1);
    game::OcUpgradeTrigger &zone = UpgradeTrigger(sawmill, {-10, 0, 0});
    Building farm = Placed("Farm", 3, 1);
    UpgradeTrigger(farm, {10, 0, 0}); // without the highlight switch
    zone.shouldHighlightWhenUpgradeAvailable = true;
    StartLevel();
    LevelStart();

    bus.Fire(game::SignalUpgradeAvailable{farm.view->Entity()});
    EXPECT_FALSE(highlight->HasMoveProcess()) << "its switch is off";
    bus.Fire(game::SignalUpgradeAvailable{sawmill.view->Entity()});
    // Switched off within the signal call, before the camera moves, so the zone can't be seen
    // until its visit reveals it.
    EXPECT_FALSE(zone.UpgradeTriggerZone()->GameObject().ActiveSelf());
    EXPECT_EQ(highlight->BuildingsQueueCount(), 1);
    StepUntil([&] { return CameraAt({-10, 0, 0}); });
    EXPECT_FALSE(zone.UpgradeTriggerZone()->GameObject().ActiveSelf());
    Step(0.5 + kStep);
    // Half a second and one step after the arrival the zone is on again, and it is the visit that
    // restores it, not the end of the process.
    EXPECT_TRUE(zone.UpgradeTriggerZone()->GameObject().ActiveSelf());
    StepUntil([&] { return !highlight->HasMoveProcess(); });
    EXPECT_TRUE(IsFree());
}

} // namespace
} // namespace upgrade_flow_test
