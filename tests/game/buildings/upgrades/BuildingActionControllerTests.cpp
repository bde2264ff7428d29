/*
 * Plays the camera sequences that start when a building is prepared or unlocked, in small fixed
 * time steps. Preparing a building blocks the leader, sends the camera to a target, builds there,
 * pauses and brings the camera back before the leader is free. A test lays out its buildings and
 * triggers first, then calls Begin and LevelStart, and only then Prepare, because a preparation
 * before the level start gets no action. Results are read from journal lines, the camera position
 * and the blocked or free state. The cases vary delays, unlocks held back meanwhile, competing
 * preparations and the castle's own sequence.
 */
#include "UpgradeFlowFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <ostream>

namespace upgrade_flow_test {
namespace {

class BuildingActionControllerTest : public UpgradeFlowFixture {
protected:
    // An unbuilt, unlocked building whose build zone flies the camera to a
    // target `distance` ahead of the leader.
    Building Gate(const std::string &name = "Farm", float distance = 25.0f) {
        Building building = Scene(name, name);
        game::OcBuildTrigger &trigger = BuildTrigger(building, {0, 0, 3});
        trigger.buildAction = game::EBuildingBuildAction::CameraTargetOutIn;
        engine::SceneObject &target = Child(*building.object, "CameraTarget");
        // The flight time is the distance over 25, so the default of 25 takes one second and 12.5
        // takes half of one.
        target.GetTransform().SetPosition({0, 0, distance});
        trigger.buildActionCameraTarget = &target.GetTransform();
        trigger.fxBuildActionCamera = &PlainTemplate("RiseFx");
        return building;
    }
    // Requires a building that was given a build trigger, since the component is dereferenced
    // unchecked.
    game::OcBuildTrigger &TriggerOf(Building &building) {
        return *building.object->GetComponent<game::OcBuildTrigger>();
    }
    // An unlock animator on the target, with one clip.
    void UnlockAnimator(Building &building, const std::string &clip, float length) {
        unlockController.AddParameter({"unlock", engine::AnimatorParameterType::Trigger, 0.0f});
        unlockController.AddClip({clip, length, false, {}});
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = clip;
        unlockController.AddState(idle);
        // The target is read from the trigger, so the building must come from Gate or have its
        // target set before this is called.
        engine::SceneObject &target = TriggerOf(building).BuildActionCameraTarget()->GameObject();
        auto &animator = target.AddComponent<engine::Animator>();
        animator.SetController(&unlockController);
        TriggerOf(building).animatorBuildActionCamera = &animator;
    }
    void Prepare(Building &building) { bus.Fire(game::SignalBuildingBuildPrepare{building.view}); }
    // Adds the castle as already built, starts the level and runs a quarter of a second. The other
    // buildings should be in the scene by then; the start signal itself is awaited by a separate
    // LevelStart.
    void Begin() {
        castle = Scene("Castle", "Castle", true);
        StartLevel();
        Step(0.25);
    }
    // Lines matches part of a line, so this is also true for "built Tower without its first look".
    // Tests that care about the difference compare the whole line.
    bool IsBuilt(const std::string &name) const { return !Lines("built " + name).empty(); }

    Building castle;
    engine::AnimatorController unlockController;
};

struct RiseRow {
    const char *name;
    const char *clip; // null: no animator
    float length;
    // Seconds from the camera's arrival to the building's rise: the clip length if the clip counts
    // as an unlock clip, otherwise 0.
    double riseAfterArrival;

    friend void PrintTo(const RiseRow &row, std::ostream *out) { *out << row.name; }
};

class RiseAtTarget : public BuildingActionControllerTest, public testing::WithParamInterface<RiseRow> {};

TEST_P(RiseAtTarget, BuildingRisesAfterTheUnlockClipOfItsTarget) {
    Building gate = Gate();
    if (GetParam().clip != nullptr)
        UnlockAnimator(gate, GetParam().clip, GetParam().length);
    Begin();
    LevelStart();
    Prepare(gate);
    Step(kStep); // the build delay of 0 ends on the next frame
    EXPECT_TRUE(IsBlocked());
    EXPECT_TRUE(controller->BlockUnlockBuilding());

    const double arrival = StepUntil([&] { return CameraAt({0, 0, 25}); });
    // One step has already passed since the preparation, hence 1.0 less a step for 25 units.
    EXPECT_NEAR(arrival, 1.0 - kStep, 2 * kStep) << "distance / 25";
    EXPECT_GT(FieldOfView(), kFieldOfView) << "zoomed out on the way";
    const double rise = StepUntil([&] { return IsBuilt("Farm"); });
    EXPECT_NEAR(rise, GetParam().riseAfterArrival, 2 * kStep);
    // The whole line is compared to rule out the form that skips the first look.
    EXPECT_EQ(Lines("built Farm"), Journal{"built Farm"}) << "built without skipping";
    EXPECT_EQ(pools->PoolRoot()->ChildCount(), 1) << "the rise effect";
    Step(3.0 + kStep);
    EXPECT_EQ(pools->PoolRoot()->ChildCount(), 0) << "gone after 3 s";
}

// The clip is chosen by name, not by mere presence: Gate_Open lasts 0.7 s yet adds no wait, while
// both spellings of LockUnlock hold the rise back for their 1.2 s.
INSTANTIATE_TEST_SUITE_P(Clips, RiseAtTarget,
                         testing::Values(RiseRow{"NoAnimator", nullptr, 0.0f, 0.0},
                                         RiseRow{"NoUnlockClip", "Gate_Open", 0.7f, 0.0},
                                         RiseRow{"GateLockUnlock", "Gate_LockUnlock", 1.2f, 1.2},
                                         RiseRow{"OtherLetterCase", "gate_LOCKUNLOCK", 1.2f, 1.2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildingActionControllerTest, CameraComesBackAfterTheBuildDelayAndFreesTheLeader) {
    Building gate = Gate();
    Begin();
    LevelStart();
    Prepare(gate);
    StepUntil([&] { return IsBuilt("Farm"); });
    // Ends one step short of the two second pause, so the camera must still be at the target; the
    // two steps after it cross the limit and the return has begun.
    Step(2.0 - kStep);
    EXPECT_TRUE(CameraAt({0, 0, 25})) << "the pause after the rise";
    Step(2 * kStep);
    EXPECT_LT(Camera().z, 25.0f) << "returning";
    EXPECT_LT(FieldOfView(), kFieldOfView + config.CameraIncrementFov()) << "zooming in";
    EXPECT_TRUE(IsBlocked());
    EXPECT_TRUE(controller->BlockUnlockBuilding());
    StepUntil([&] { return IsFree(); });
    EXPECT_TRUE(CameraAt({0, 0, 0}));
    EXPECT_FALSE(controller->BlockUnlockBuilding()) << "released on arrival";
}

TEST_F(BuildingActionControllerTest, HeldBackBuildingsAreVisitedBeforeTheLeaderIsFree) {
    Requires("Quarry", {{"Castle", 2}});
    Building gate = Gate();
    Building quarry = Scene("Quarry", "Quarry");
    BuildTrigger(quarry, {-10, 0, 0});
    Begin();
    LevelStart();
    Prepare(gate);
    // Takes the castle from 1 to 2, which meets the quarry's requirement while the action for Farm
    // is pending. The unlock is therefore held in the controller's list rather than shown at once.
    castle.view->LevelUp(0);
    StepUntil([&] { return IsBuilt("Farm"); });
    ASSERT_EQ(controller->GetBlockedUnlockBuilding().size(), 1u);

    // The pause after the rise ends here, the held unlock is released and the highlight takes the
    // camera to the quarry instead of straight back to the leader.
    Step(2.0 + kStep);
    EXPECT_EQ(Lines("OnBuildingUnlock Quarry").size(), 1u);
    EXPECT_TRUE(highlight->HasMoveProcess());
    StepUntil([&] { return CameraAt({-10, 0, 0}); });
    EXPECT_TRUE(IsBlocked()) << "the visit comes first";
    StepUntil([&] { return IsFree(); });
    EXPECT_TRUE(CameraAt({0, 0, 0}));
    EXPECT_FALSE(highlight->HasMoveProcess());
}

TEST_F(BuildingActionControllerTest, HeldBackBuildingsWithoutVisitsStillBringTheCameraBack) {
    Requires("Quarry", {{"Castle", 2}});
    Building gate = Gate();
    Building quarry = Scene("Quarry", "Quarry"); // no build zone: no visit
    Begin();
    LevelStart();
    Prepare(gate);
    castle.view->LevelUp(0);
    StepUntil([&] { return IsBuilt("Farm"); });
    ASSERT_EQ(controller->GetBlockedUnlockBuilding().size(), 1u);
    Step(2.0 + kStep);
    EXPECT_FALSE(quarry.view->IsLocked());
    const double back = StepUntil([&] { return IsFree(); });
    // With nothing to visit the camera must still be sent home, or the leader would stay blocked.
    // The way back is 25 units and again takes about a second.
    EXPECT_NEAR(back, 1.0, 3 * kStep);
    EXPECT_TRUE(CameraAt({0, 0, 0}));
}

TEST_F(BuildingActionControllerTest, BuildDelayCountsRealTimeAndEndsWithTheBuilding) {
    Building gate = Gate();
    Building other = Gate("Quarry");
    TriggerOf(gate).actionBuildDelay = 1.0f;
    TriggerOf(other).actionBuildDelay = 1.0f;
    Begin();
    LevelStart();
    // At half speed a delay in game time would last two real seconds, so the leader being blocked
    // just after one second shows that real time is counted.
    time.SetTimeScale(0.5f);
    Prepare(gate);
    Prepare(other);
    // Destroyed while its delay is running, so the pending action must end without touching the
    // building.
    scenes->Destroy(*other.object);
    Step(1.0 - kStep);
    EXPECT_TRUE(IsFree());
    Step(2 * kStep);
    EXPECT_TRUE(IsBlocked()) << "one second of real time at half speed";
    StepUntil([&] { return IsFree(); }, 20.0);
    EXPECT_TRUE(IsBuilt("Farm"));
    EXPECT_FALSE(IsBuilt("Quarry")) << "its wait ended with it";
}

TEST_F(BuildingActionControllerTest, PreparationBeforeTheLevelStartGetsNoAction) {
    Building gate = Gate();
    castle = Scene("Castle", "Castle", true);
    StartLevel();
    // No step has run since the level was started, so the start signal is still to come, as the
    // next line confirms. The five seconds that follow leave room for a late action, and none may
    // appear.
    Prepare(gate);
    EXPECT_TRUE(Lines("SignalLevelStart").empty());
    Step(5.0);
    ASSERT_EQ(Lines("SignalLevelStart").size(), 1u);
    EXPECT_FALSE(IsBuilt("Farm"));
    EXPECT_TRUE(IsFree());
    EXPECT_TRUE(CameraAt({0, 0, 0}));
}

TEST_F(BuildingActionControllerTest, OfTwoPreparedWhileTheCameraIsBusyOnlyTheSecondRuns) {
    Building first = Gate("Farm");
    Building second = Gate("Quarry", 12.5f);
    Begin();
    LevelStart();
    // Keeps the camera busy, so both preparations have to wait. There is room for one waiting
    // action, and the second preparation takes the place of the first.
    cameraController.BlockFollowToLeader(true);
    Prepare(first);
    Prepare(second);
    Step(1.0);
    EXPECT_FALSE(IsBuilt("Farm"));
    EXPECT_FALSE(IsBuilt("Quarry"));
    cameraController.BlockFollowToLeader(false);
    Step(kStep);
    EXPECT_TRUE(IsBlocked()) << "the second one's action starts the first free frame";
    StepUntil([&] { return IsFree(); }, 10.0);
    EXPECT_TRUE(IsBuilt("Quarry"));
    EXPECT_FALSE(IsBuilt("Farm")) << "the first stays prepared for the next load";
    // The saved list is held by pointer, so it is checked for null before being read.
    ASSERT_NE(gameData->LevelVo->BuildingBuildPrepare, nullptr);
    EXPECT_EQ(*gameData->LevelVo->BuildingBuildPrepare, (std::vector<std::string>{"guid-Farm", "guid-Quarry"}));
}

TEST_F(BuildingActionControllerTest, WithoutACameraTargetTheBuildingStaysPrepared) {
    Building gate = Gate();
    // Cleared after Gate has set it. With no place to fly to, the controller must neither block
    // the leader nor hold back unlocks, and the guid stays in the saved list.
    TriggerOf(gate).buildActionCameraTarget = nullptr;
    Begin();
    LevelStart();
    Prepare(gate);
    Step(5.0);
    EXPECT_FALSE(IsBuilt("Farm"));
    EXPECT_TRUE(IsFree());
    EXPECT_FALSE(controller->BlockUnlockBuilding());
    ASSERT_NE(gameData->LevelVo->BuildingBuildPrepare, nullptr);
    EXPECT_EQ(*gameData->LevelVo->BuildingBuildPrepare, std::vector<std::string>{"guid-Farm"});
}

TEST_F(BuildingActionControllerTest, ShowUnlockMapIsLoggedInItsDelayedCallAndTheGameGoesOn) {
    Requires("Quarry", {{"Castle", 2}});
    Building quarry = Scene("Quarry", "Quarry");
    game::OcBuildTrigger &trigger = BuildTrigger(quarry, {-10, 0, 0});
    trigger.unlockAction = game::EBuildingUnlockAction::ShowUnlockMap;
    trigger.actionUnlockDelay = 0.5f;
    // Turns off the camera visit, so the delayed unlock action is the only thing this unlock
    // starts.
    trigger.shouldHighlightCamera = false;
    Begin();
    LevelStart();
    engine::LogCapture log;
    castle.view->LevelUp(0);
    Step(kStep);
    EXPECT_FALSE(quarry.view->IsLocked());
    // Half of the 0.5 s delay: the unlock has taken effect but the action has not run, so no
    // exception may be logged yet.
    Step(0.25);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
    Step(0.25 + kStep);
    EXPECT_TRUE(log.Contains("unlockAction: 1 is out of range")) << building_view_test::Joined(log);
    // Shows that the exception stayed inside its own delayed call: the scheduler still accepts a
    // new call and runs it on the next frame.
    bool ranNext = false;
    engine::CallHandle next = scheduler.NextFrame([&] { ranNext = true; });
    Step(kStep);
    EXPECT_TRUE(ranNext);
}

TEST_F(BuildingActionControllerTest, CastleConstructionBuildsInItsShowActionWithTheFirstAnimationSkipped) {
    Building tower = Scene("Tower", "Tower");
    game::OcBuildTrigger &build = BuildTrigger(tower, {0, 0, 3});
    build.buildAction = game::EBuildingBuildAction::CastleExpand;
    game::OcUpgradeTrigger &upgrade = UpgradeTrigger(tower, {0, 0, 4});
    engine::SceneObject &target = Child(*tower.object, "CameraTarget");
    target.GetTransform().SetPosition({0, 0, 25});
    // This action takes its camera target from the upgrade trigger; the build trigger above is
    // given none.
    upgrade.vfxCameraTarget = &target;
    upgrade.vfxUpgradeSpawnInWall = &PlainTemplate("WallFx");
    Begin();
    LevelStart();

    Prepare(tower);
    Step(kStep);
    EXPECT_TRUE(controller->BlockUnlockBuilding());
    EXPECT_TRUE(tower.look->ShouldApplyForFirstElement);
    // The look is already at level 1 while the building is not yet built, so look and building
    // level differ until the camera arrives.
    EXPECT_EQ(tower.look->Level(), 1);
    EXPECT_EQ(Lines("build animation Tower"), Journal{"build animation Tower"}) << "every look, the first too";
    EXPECT_FALSE(IsBuilt("Tower"));

    StepUntil([&] { return IsBuilt("Tower"); });
    EXPECT_NEAR(now, 0.25 + 0.3 + 1.0, 3 * kStep) << "when the camera is out";
    // The first look was already played during preparation, so the build itself must leave it out
    // or it would be shown twice.
    EXPECT_EQ(Lines("built Tower"), Journal{"built Tower without its first look"});
    EXPECT_FALSE(tower.look->ShouldApplyForFirstElement);
    EXPECT_TRUE(IsBlocked());
    StepUntil([&] { return IsFree(); });
    EXPECT_TRUE(CameraAt({0, 0, 0}));
    EXPECT_FALSE(controller->BlockUnlockBuilding());
}

} // namespace
} // namespace upgrade_flow_test
