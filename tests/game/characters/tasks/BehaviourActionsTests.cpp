/*
 * Runs behaviour tasks, looked up by name, against spawned units and checks what they leave on the
 * blackboard, the animator, the nav agent and the transform. A test spawns units with UnitAt,
 * wraps a task in a TaskHost, fills in the variables the task reads, then calls Begin for the
 * start step and Update with a time step for the running part. Work done in the start step ends in
 * Success straight from Begin, while a task that goes on answers Running. The fixture's units,
 * input, data and sceneController are shared with the tasks, so changing them between updates
 * drives the next decision. JoystickWalking and SetTargetChoice build on BehaviourActions with
 * their own spawning helpers.
 */
#include "BehaviourTaskFixture.h"

#include "game/characters/attack/RangeAttackSettings.h"
#include "game/core/signals/AppSignals.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavModifiers.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace task_test {
namespace {

using engine::Status;
using Lines = std::vector<std::string>;

class BehaviourActions : public BehaviourTaskFixture {
protected:
    // The clock is handed over in the constructor, so it is in place before a test body spawns its
    // first unit.
    BehaviourActions() { scenes->SetClock(&time); }

    // The angle is unsigned, 0 to 180 degrees, so a turn to the wrong side by the same amount
    // reads the same. Lengths do not matter, but the direction must not be zero, as it is
    // normalized.
    float FacingDegreesFrom(const game::CharacterView &unit, glm::vec3 direction) {
        const glm::vec3 forward = unit.UnitTransform()->Forward();
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
        // and each comparison with it fails, so it is clamped first.
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(forward), glm::normalize(direction)), -1.0f, 1.0f)));
    }
};

TEST_F(BehaviourActions, TimersAreSetThenCountedDownUntilLeft) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(0.0f));
    TaskHost reset = Host("ResetTimer", unit);
    // The old value is negative so that a plain overwrite shows: adding 1 to -3 would leave -2,
    // not 1.
    reset.Set("Timer", -3.0f).Set("ValueTimer", 1.0f);
    EXPECT_EQ(reset.Begin(), Status::Success);
    EXPECT_FLOAT_EQ(reset.Get<float>("Timer"), 1.0f);

    TaskHost countdown = Host("DecrementDeltaTime", unit);
    countdown.Set("Timer", 1.0f);
    // Begin takes nothing off the timer. The three updates of 0.5 account for the whole change, 1
    // - 1.5 = -0.5, which also shows that the count runs on past zero.
    EXPECT_EQ(countdown.Begin(), Status::Running);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(countdown.Update(0.5f), Status::Running) << "it never ends by itself";
    EXPECT_FLOAT_EQ(countdown.Get<float>("Timer"), -0.5f);
}

// Healing comes in whole-second portions gathered from the update steps, not a little in each
// update.
TEST_F(BehaviourActions, HealthRecoveryGivesATenthASecondUpToTheMaximum) {
    game::CharacterView &unit = UnitAt("Soldier", glm::vec3(0.0f));
    TaskHost heal = Host("HealthRecovery", unit);
    heal.Set<game::CharacterView *>("Character", &unit)
        .Set("HealAmount", 10.0f)
        .Set("MaxHealth", 100.0f)
        .Set("CurrentHealth", 75.0f);
    ASSERT_EQ(heal.Begin(), Status::Running);
    std::vector<float> healths;
    // With steps of 0.5, every second update completes a second and adds 10: 75, 85, 85, 95. The
    // sixth would reach 105 and is cut to 100, and the last two stay there.
    for (int i = 0; i < 8; ++i) {
        heal.Update(0.5f);
        healths.push_back(heal.Get<float>("CurrentHealth"));
    }
    EXPECT_EQ(healths, (std::vector<float>{75, 85, 85, 95, 95, 100, 100, 100}));
    EXPECT_FLOAT_EQ(unit.Health.Value(), 100.0f) << "the view shows what the blackboard holds";
}

TEST_F(BehaviourActions, LeaderAsksForTheHealingAdAfterAPauseOfRealTime) {
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    game::CharacterView &leader = UnitAt("Leader", glm::vec3(0.0f), leaderOptions);
    TaskHost heal = Host("HealthRecovery", leader);
    // Health starts low so that it does not fill up during the test: four updates of one second at
    // 10 each bring it to 50 at most, so healing is still under way when the request is due.
    heal.Set<game::CharacterView *>("Character", &leader)
        .Set("HealAmount", 10.0f)
        .Set("MaxHealth", 100.0f)
        .Set("CurrentHealth", 10.0f);
    heal.Begin();
    // Drops whatever spawning and Begin wrote, so the comparisons below see the updates' entries
    // alone.
    journal.clear();
    heal.Update(1.0f); // real time 0: no pause yet
    EXPECT_EQ(journal, Lines{});
    // The pause is measured on the clock, not by the step passed to Update, and its limit is
    // strict: exactly 2 seconds sends nothing.
    Seconds(2.0); // exactly two intervals of real time: not over
    heal.Update(1.0f);
    EXPECT_EQ(journal, Lines{});
    Seconds(2.25);
    heal.Update(1.0f);
    heal.Update(1.0f); // at once again: no second request
    EXPECT_EQ(journal, (Lines{"SignalShowInterstitial ad_interstitial_heal_after_combat"}));
}

TEST_F(BehaviourActions, WalkBlendMeasuresTheFirstFrameFromTheOrigin) {
    // The task writes a named animator parameter, so the controller gets it before the unit is
    // spawned.
    controller.AddParameter({"CurrentNormalizedSpeed", engine::AnimatorParameterType::Float, 0.0f});
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(3.0f, 0.0f, 4.0f));
    TaskHost blend = Host("SetMoveSpeedOnNavMeshToAnimator", unit);
    blend.Set<engine::Animator *>("Animator", unit.Animator())
        .Set("SpeedMove", 2.0f)
        .Set("CurrentNormalizedSpeed", 0.0f);
    blend.Begin();
    // The position is read back rather than assumed, so the expected speed follows from where the
    // unit really stands. At (3, 0, 4) it is 5 from the origin.
    const glm::vec3 start = unit.UnitTransform()->Position();
    blend.Update(0.1f);
    // Distance over time over SpeedMove: 5 / 0.1 / 2 = 25. The easing of dt × 20 would be 2, more
    // than the whole way, so the first update lands on the raw value at once.
    const float raw = glm::length(start) / 0.1f / 2.0f;
    EXPECT_FLOAT_EQ(blend.Get<float>("CurrentNormalizedSpeed"), 1.0f) << "the blackboard is clamped";
    EXPECT_FLOAT_EQ(unit.Animator()->GetFloat("CurrentNormalizedSpeed"), raw) << "the animator is not";

    // Standing still eases down by dt × 20 of the way.
    blend.Update(0.025f);
    // The easing starts from the clamped 1 on the blackboard, not from the animator's 25: 0.025 ×
    // 20 is half of the way to zero, which gives 0.5. From 25 it would be 12.5.
    EXPECT_FLOAT_EQ(unit.Animator()->GetFloat("CurrentNormalizedSpeed"), 0.5f);
    // Speed is distance divided by the step, so a zero step has no speed to give and must leave
    // the value alone.
    blend.Update(0.0f);
    EXPECT_FLOAT_EQ(blend.Get<float>("CurrentNormalizedSpeed"), 0.5f) << "a zero step changes nothing";
}

// waitActionFinish picks between the two modes: without it one step is made and the task succeeds,
// with it the task runs until the angle left is within angleDifference.
TEST_F(BehaviourActions, RotationToVectorStepsOnceOrUntilFacing) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(0.0f));
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    // The expected angles below count down from this right angle, so the start facing is made sure
    // of first.
    ASSERT_NEAR(FacingDegreesFrom(unit, right), 90.0f, 0.01f);

    TaskHost once = Host("RotationToVector", unit);
    once.Set("SpeedRotate", 1.0f).Set("Vector", right).Set("angleDifference", 5.0f);
    ASSERT_EQ(once.Begin(), Status::Running);
    EXPECT_EQ(once.Update(0.5f), Status::Success);
    EXPECT_NEAR(FacingDegreesFrom(unit, right), 90.0f - glm::degrees(0.5f), 0.05f) << "one step of dt × speed radians";

    // This turn goes on from where the first host left the unit, 90 - 28.65 = 61.35 degrees.
    TaskHost until = Host("RotationToVector", unit);
    until.Set("SpeedRotate", 1.0f).Set("Vector", right).Set("angleDifference", 5.0f).Set("waitActionFinish", true);
    until.Begin();
    int steps = 0;
    // Four steps of 0.25 radians, 14.32 degrees each, leave about 4.1, under the 5 allowed. The
    // cap of 100 turns a task that does not end into a failed count instead of a hang.
    while (until.Update(0.25f) == Status::Running && steps < 100)
        ++steps;
    EXPECT_LE(FacingDegreesFrom(unit, right), 5.0f);
    EXPECT_EQ(steps, 4) << "61.4 degrees left at 14.3 a step; the fifth run finds it facing";

    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    game::CharacterView &leader = UnitAt("Leader", glm::vec3(2.0f, 0.0f, 0.0f), leaderOptions);
    TaskHost leaderTurn = Host("RotationToVector", leader);
    // waitActionFinish is set here too, yet the first update succeeds: the leader is let through
    // at once instead of holding the tree up for a turn that will not come.
    leaderTurn.Set("SpeedRotate", 1.0f).Set("Vector", right).Set("waitActionFinish", true);
    leaderTurn.Begin();
    EXPECT_EQ(leaderTurn.Update(0.5f), Status::Success);
    EXPECT_NEAR(FacingDegreesFrom(leader, right), 90.0f, 0.01f) << "the leader is never turned";
}

// Between runs the test moves the agent's destination itself, so a resend shows as the destination
// jumping back to the target.
TEST_F(BehaviourActions, SetDestinationTargetSendsARepeatedDestinationEveryOtherRun) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(-3.0f, 0.0f, 0.0f));
    game::CharacterView &target = UnitAt("Target", glm::vec3(3.0f, 0.0f, 0.0f));
    // The step comes before the destinations are set, and the assertion below makes sure that the
    // agent stands on the mesh by then.
    Step();
    engine::NavAgent &agent = *unit.Agent();
    ASSERT_TRUE(agent.IsOnNavMesh());
    TaskHost chase = Host("SetDestinationTarget", unit);
    chase.Set<game::CharacterView *>("Target", &target);
    // It differs from the target in both x and z, so either coordinate tells which of the two
    // destinations the agent holds.
    const glm::vec3 aside(-3.0f, 0.0f, 3.0f);

    EXPECT_EQ(chase.Begin(), Status::Success);
    EXPECT_NEAR(agent.Destination().x, 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(agent.params.speed, 4.0f) << "the default speed";
    // Overwrites what the first run sent. If the second run sent it again, z would go back to 0
    // instead of staying at 3.
    agent.SetDestination(aside);
    chase.Begin();
    EXPECT_NEAR(agent.Destination().z, 3.0f, 0.05f) << "the same destination again is not sent";
    chase.Begin();
    EXPECT_NEAR(agent.Destination().x, 3.0f, 0.05f) << "the third run sends it again";
}

TEST_F(BehaviourActions, SetDestinationTargetLogsADestinationFarFromTheMesh) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(0.0f));
    game::CharacterView &target = UnitAt("Target", glm::vec3(0.0f));
    Step();
    // The target is moved after the step, so both units start on the mesh and just the looked-up
    // position is far from it.
    target.UnitTransform()->SetPosition(glm::vec3(100.0f, 0.0f, 100.0f));
    engine::LogCapture log;
    TaskHost chase = Host("SetDestinationTarget", unit);
    chase.Set<game::CharacterView *>("Target", &target);
    // The task still succeeds, so the log is the one place where the failed lookup shows. The
    // capture is therefore opened before Begin.
    EXPECT_EQ(chase.Begin(), Status::Success);
    EXPECT_TRUE(log.Contains("SetDestinationGameObject error : not found PositionOnNavMesh for position = "));
}

TEST_F(BehaviourActions, StartStepActionsWriteWhatTheyNameAndEnd) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(1.0f, 0.0f, -2.0f));
    // Spawned without the isLeader option: the tasks below are told who leads through their
    // blackboard variables.
    game::CharacterView &leader = UnitAt("Leader", glm::vec3(4.0f, 0.0f, 0.0f));
    Step();

    TaskHost clear = Host("SetGameObjectNull", unit);
    // The qualified call picks engine::Component's own accessor, whatever CharacterView declares
    // under the same name.
    clear.Set<engine::SceneObject *>("ObjectToSet", &leader.engine::Component::GameObject());
    EXPECT_EQ(clear.Begin(), Status::Success);
    EXPECT_EQ(clear.Get<engine::SceneObject *>("ObjectToSet"), nullptr);

    TaskHost spot = Host("SetVariableTransform", unit);
    // Starts at zero while the unit stands at (1, 0, -2), so a task that wrote nothing would be
    // caught.
    spot.Set("value", glm::vec3(0.0f));
    EXPECT_EQ(spot.Begin(), Status::Success);
    EXPECT_EQ(spot.Get<glm::vec3>("value"), unit.UnitTransform()->Position());

    engine::NavAgent &agent = *unit.Agent();
    // The squad keeps its distance only while it follows the leader himself.
    TaskHost keep = Host("SetStoppingDistanceLeaderOrSquadTarget", unit);
    // Both variables hold the same transform, which is how the task knows that the unit follows
    // the leader himself and not a slot.
    keep.Set<engine::Transform *>("Leader", leader.UnitTransform())
        .Set<engine::Transform *>("SquadTarget", leader.UnitTransform())
        .Set("LeaderKeepDistance", 1.5f)
        .Set<engine::NavAgent *>("NavMeshAgent", &agent);
    EXPECT_EQ(keep.Begin(), Status::Success);
    EXPECT_FLOAT_EQ(agent.params.stoppingDistance, 1.5f);
    // The same host is begun again, so the 1.5 set before must be put back to 0 and not merely
    // left unset.
    keep.Set<engine::Transform *>("SquadTarget", unit.UnitTransform());
    keep.Begin();
    EXPECT_FLOAT_EQ(agent.params.stoppingDistance, 0.0f) << "a squad slot is walked onto";
}

TEST_F(BehaviourActions, FollowersTurnWithTheLeaderAndMinersToTheirResource) {
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    game::CharacterView &leader = UnitAt("Leader", glm::vec3(4.0f, 0.0f, 0.0f), leaderOptions);
    // The follow task finds the leader through the registry, so spawning him is not enough.
    units.leader = &leader;
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(0.0f));
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    // Only the leader is turned. The unit keeps its start facing, 90 degrees away, as the next
    // line checks.
    leader.UnitTransform()->SetRotation(glm::quatLookAtLH(right, glm::vec3(0.0f, 1.0f, 0.0f)));
    ASSERT_NEAR(FacingDegreesFrom(unit, right), 90.0f, 0.01f);

    TaskHost follow = Host("RotateToLeaderForward", unit);
    follow.Set<game::ICharactersController *>("CharacterController", &units).Set("SpeedRotate", 2.0f);
    ASSERT_EQ(follow.Begin(), Status::Running);
    EXPECT_EQ(follow.Update(0.25f), Status::Running) << "it runs until left";
    // Here dt × speed is a share of the angle left, not radians as in RotationToVector: 0.25 × 2 =
    // 0.5 of 90 degrees leaves 45.
    EXPECT_NEAR(FacingDegreesFrom(unit, right), 45.0f, 0.5f) << "half of the way at dt × speed 0.5";
    // The leader is removed while the task runs, which shows that he is looked up in each update
    // and not kept from Begin.
    units.leader = nullptr;
    follow.Update(0.25f);
    EXPECT_NEAR(FacingDegreesFrom(unit, right), 45.0f, 0.5f) << "without a leader it keeps its facing";

    // The tree stands 3 above and 5 away. A turn that followed its height would tilt the unit by
    // about 31 degrees, far over the 0.5 allowed.
    TestResource &tree = Resource(glm::vec3(0.0f, 3.0f, -5.0f), 50.0f);
    TaskHost mine = Host("RotationToResourceObject", unit);
    // 100 × 0.1 is more than any turn needs, so one update finishes it.
    mine.Set<game::CollectedResource *>("ResourceObject", &tree).Set("SpeedRotate", 100.0f);
    mine.Begin();
    mine.Update(0.1f);
    EXPECT_NEAR(FacingDegreesFrom(unit, glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 0.5f)
        << "turned flat towards it, whatever its height";
}

TEST_F(BehaviourActions, SetDestinationGameObjectFollowsItsTargetEveryFrame) {
    // Kept as the test view and not as a plain CharacterView, because the test reads its count of
    // destinations sent.
    character_test::TestCharacterView &unit = UnitAt("Unit", glm::vec3(-3.0f, 0.0f, 0.0f));
    engine::SceneObject &slot = scenes->CreateObject("Slot");
    slot.GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, 1.0f));
    Step();
    TaskHost walk = Host("SetDestinationGameObject", unit);
    walk.Set<engine::Transform *>("TransformTarget", &slot.GetTransform()).Set("Speed", 2.5f);
    ASSERT_EQ(walk.Begin(), Status::Running);
    // Counted after Begin, so whatever the start step sent does not disturb the sums below.
    const int sentBefore = unit.destinationsSent;
    EXPECT_EQ(walk.Update(0.02f), Status::Running) << "it runs until left";
    EXPECT_FLOAT_EQ(unit.Agent()->params.speed, 2.5f);
    EXPECT_EQ(unit.destinationsSent, sentBefore + 1);
    walk.Update(0.02f);
    EXPECT_EQ(unit.destinationsSent, sentBefore + 1) << "a target standing still is not sent again";
    slot.GetTransform().SetPosition(glm::vec3(-1.0f, 0.0f, 3.0f));
    walk.Update(0.02f);
    EXPECT_EQ(unit.destinationsSent, sentBefore + 2) << "a moved target is";
    // The target is emptied in mid-run, so the task has to check it in each update and not just at
    // the start.
    walk.SetEmpty("TransformTarget");
    walk.Update(0.02f);
    EXPECT_EQ(unit.destinationsSent, sentBefore + 2) << "without a target nothing is sent";
}

TEST_F(BehaviourActions, SetDestinationPointFailsOffTheMesh) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(0.0f));
    TaskHost point = Host("SetDestinationPoint", unit);
    point.Set("Point", glm::vec3(2.0f, 0.0f, 2.0f));
    // The point is an ordinary one. Turning the agent off is what takes it off the mesh, so the
    // failure comes from the agent's state.
    unit.Agent()->SetEnabled(false);
    EXPECT_EQ(point.Begin(), Status::Failure);
}

TEST_F(BehaviourActions, ResetNavmeshPathStopsAPlannedWalkWhereTheAgentStands) {
    game::CharacterView &unit = UnitAt("Unit", glm::vec3(-3.0f, 0.0f, 0.0f));
    engine::NavAgent &agent = *unit.Agent();
    // A live reference, so later reads give the place the crowd has moved the object to. stoppedAt
    // below is a copy and stays put.
    const engine::Transform &body = agent.GameObject().GetTransform();
    TaskHost idle = Host("ResetNavmeshPath", unit);
    EXPECT_EQ(idle.Begin(), Status::Success);
    EXPECT_FALSE(agent.HasPath()) << "an agent without a path is given none";

    // Without a planned path the reset would have nothing to stop and the checks after it would
    // pass for nothing, so the walk is asserted first.
    ASSERT_TRUE(PathTo(agent, glm::vec3(3.0f, 0.0f, 3.0f))) << "the crowd plans the walk";
    // From (-3, 0, 0) to (3, 0, 3) is about 6.7 in a straight line, so more than 5 left means the
    // walk has hardly begun.
    ASSERT_GT(agent.RemainingDistance(), 5.0f);
    TaskHost reset = Host("ResetNavmeshPath", unit);
    EXPECT_EQ(reset.Begin(), Status::Success);
    const glm::vec3 stoppedAt = body.Position();
    EXPECT_LT(glm::distance(agent.Destination(), stoppedAt), 0.01f) << "the destination is where it stands";
    // The updates after the reset would show a path or speed that was left over, which the
    // destination alone does not reveal.
    for (int i = 0; i < 8; ++i)
        nav->Update(kFrame);
    EXPECT_LT(glm::distance(body.Position(), stoppedAt), 0.2f) << "a second of crowd updates walks it nowhere";
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
}

// A started leader and his joystick walk at 4 m/s, the fixture's input feeding it.
class JoystickWalking : public BehaviourActions {
protected:
    // The step is made here, after spawning, so that the tests get a leader who is ready to walk.
    game::CharacterView &LeaderAt(glm::vec3 position) {
        UnitOptions options;
        options.isLeader = true;
        game::CharacterView &leader = UnitAt("Leader", position, options);
        Step();
        return leader;
    }

    // Begin is already called, so the tests go straight to Update. The task holds a pointer to the
    // fixture's input, so tilting or blocking it later takes effect on the next update.
    TaskHost JoystickWalk(game::CharacterView &leader) {
        TaskHost walk = Host("PlayerMoveOnNavMesh", leader);
        walk.Set<game::IInputProvider *>("InputProvider", &input).Set("SpeedMove", 4.0f).Set("SpeedRotate", 10.0f);
        walk.Begin();
        return walk;
    }
};

TEST_F(JoystickWalking, WalksAtFullSpeedAndStaysOnTheMesh) {
    game::CharacterView &leader = LeaderAt(glm::vec3(0.0f));
    TaskHost walk = JoystickWalk(leader);
    input.input = glm::vec3(0.5f, 0.0f, 0.0f); // half tilt
    const glm::vec3 start = leader.UnitTransform()->Position();
    EXPECT_EQ(walk.Update(0.1f), Status::Running);
    // 4 m/s for 0.1 s is 0.4. Scaled by the half tilt it would be 0.2, so the tilt gives the
    // direction and not the speed.
    EXPECT_NEAR(leader.UnitTransform()->Position().x - start.x, 0.4f, 0.01f);

    // The tilt is still held, so it is the block alone that stops him.
    input.blocked = true;
    walk.Update(0.1f);
    EXPECT_NEAR(leader.UnitTransform()->Position().x - start.x, 0.4f, 0.01f) << "a blocked joystick walks nowhere";
    input.blocked = false;

    // One long step that would land 1.5 beyond the mesh's edge is refused.
    walk.Set("SpeedMove", 100.0f);
    const glm::vec3 before = leader.UnitTransform()->Position();
    walk.Update(0.1f);
    // Compared exactly: the step is dropped as a whole, and he does not slide up to the edge.
    EXPECT_EQ(leader.UnitTransform()->Position(), before);
}

// An island's battlefield is formation ground: the leader crosses it, but still stops at ground marked
// not walkable.
TEST_F(JoystickWalking, WalksOverFormationGroundButNotOffTheWalkableAreas) {
    engine::NavSurface &surface = *scenes->FindObjectOfType<engine::NavSurface>();
    // Each volume is a child of the surface and is placed by its centre along x. A width of 4
    // reaches 2 to either side, so the two leave plain ground between -1 and 1.
    auto volume = [&](const char *name, float centreX, int area) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&surface.GameObject().GetTransform());
        engine::NavModifierVolume &modifier = object.AddComponent<engine::NavModifierVolume>();
        modifier.center = glm::vec3(centreX, 0.0f, 0.0f);
        modifier.size = glm::vec3(4.0f, 2.0f, 12.0f);
        modifier.area = area;
    };
    volume("Battlefield", 3.0f, engine::NavAreas::kWalkableFormation); // x 1..5
    volume("Cliff", -3.0f, engine::NavAreas::kNotWalkable);            // x -5..-1
    // Areas are taken up by the bake, so it has to follow both volumes and come before the leader
    // walks.
    surface.Bake();

    game::CharacterView &leader = LeaderAt(glm::vec3(0.0f));
    TaskHost walk = JoystickWalk(leader);

    input.input = glm::vec3(1.0f, 0.0f, 0.0f);
    // Eight steps of 0.4 cover 3.2, well into the formation ground that starts at 1.
    for (int i = 0; i < 8; ++i)
        walk.Update(0.1f);
    EXPECT_GT(leader.UnitTransform()->Position().x, 2.5f) << "onto the formation ground";

    input.input = glm::vec3(-1.0f, 0.0f, 0.0f);
    // Thirty steps could cover 12 and would carry him past -8 if nothing stopped him. The two
    // limits below also catch a leader who got stuck on the formation ground.
    for (int i = 0; i < 30; ++i)
        walk.Update(0.1f);
    EXPECT_GT(leader.UnitTransform()->Position().x, -1.5f) << "stopped at the cliff's edge";
    EXPECT_LT(leader.UnitTransform()->Position().x, 0.0f) << "but walked back across the middle";
}

// An enemy (or a soldier) at the origin choosing among hand-listed units.
class SetTargetChoice : public BehaviourActions {
protected:
    // Targets are chosen on travel levels, so that is the default here. The main level test
    // switches it off.
    SetTargetChoice() { sceneController.isTravelLevel = true; }

    // Has to run before Choose or Task, since it creates the host they use. Units may be spawned
    // before or after it, as the task reads the registry through a pointer.
    game::CharacterView &Searcher(bool isEnemy) {
        UnitOptions options;
        options.isEnemy = isEnemy;
        game::CharacterView &self = UnitAt("Searcher", glm::vec3(0.0f), options);
        _host = std::make_unique<TaskHost>(Host("SetTarget", self));
        // With these defaults the search radius is 5 and the king multiplier of 1 does not widen
        // it. Tests change single values through Task.
        _host->Set("IsEnemy", isEnemy)
            .Set<game::ICharactersController *>("CharactersController", &units)
            .Set("LastStateIsIdle", true)
            .Set("AttackDistance", 1.0f)
            .Set("IdleAgroDistance", 5.0f)
            .Set("BattleAgroDistance", 5.0f)
            .Set("KingAgroRadiusMult", 1.0f)
            .SetEmpty("Target")
            .SetEmpty("PriorityTarget");
        _host->Begin();
        return self;
    }
    // Adds the view to the registry's players, and with isLeader also makes it the registry's
    // leader, as the option alone would not.
    game::CharacterView &Player(const std::string &name, glm::vec3 position, bool isLeader = false) {
        UnitOptions options;
        options.isLeader = isLeader;
        game::CharacterView &view = UnitAt(name, position, options);
        units.AddPlayer(view);
        if (isLeader)
            units.leader = &view;
        return view;
    }
    game::CharacterView &Enemy(const std::string &name, glm::vec3 position, game::CharacterData *kind = nullptr) {
        UnitOptions options;
        options.isEnemy = true;
        game::CharacterView &view = UnitAt(name, position, options);
        // Replacing the character data is what makes the unit one of a given kind for the priority
        // search.
        if (kind != nullptr)
            view.characterData = kind;
        units.enemies.push_back(&view);
        return view;
    }
    // Makes one update and gives the target left on the blackboard, null if there is none. The
    // blackboard is kept between calls, so a second call starts from the first one's choice.
    game::CharacterView *Choose() {
        _host->Update(kFrame);
        return _host->Get<game::CharacterView *>("Target");
    }
    TaskHost &Task() { return *_host; }

private:
    std::unique_ptr<TaskHost> _host;
};

TEST_F(SetTargetChoice, OnTheMainLevelTheTargetIsKept) {
    sceneController.isTravelLevel = false;
    Searcher(true);
    // At 40 he is far outside the radius of 5 while another stands at 1, so a search of any kind
    // would drop him.
    game::CharacterView &kept = Player("Kept", glm::vec3(40.0f, 0.0f, 0.0f));
    Player("Near", glm::vec3(1.0f, 0.0f, 0.0f));
    Task().Set<game::CharacterView *>("Target", &kept);
    EXPECT_EQ(Choose(), &kept);
}

TEST_F(SetTargetChoice, AnEnemyTakesTheLeaderWhenHeIsTheNearestNonGuard) {
    Searcher(true);
    // Both players are inside the radius of 5, so distance decides, 2 against 3.
    game::CharacterView &leader = Player("Leader", glm::vec3(2.0f, 0.0f, 0.0f), true);
    Player("Soldier", glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(Choose(), &leader) << "without tower guards first the leader is not passed over";
}

TEST_F(SetTargetChoice, AnEnemyAskingForGuardsFirstPassesOverTheLeaderWhileOthersAreInRange) {
    data._attackSettings.Reset(std::make_unique<game::RangeAttackSettings>());
    // The settings get their registry by injection, so the child scope binds the fixture's units
    // for them and is built before the searcher asks for it.
    auto settingsScope = scope.CreateChild("Settings");
    settingsScope->Bind<game::ICharactersController>().FromInstance(&units);
    settingsScope->Build();
    game::CharacterView &self = Searcher(true);
    self.InjectAttackSettings(*settingsScope);
    // Without settings that ask for guards first, the soldier's win below would prove nothing, so
    // both conditions are asserted.
    ASSERT_NE(self.GetAttackSetting(), nullptr);
    ASSERT_TRUE(self.GetAttackSetting()->ShouldAttackTowerCharactersFirst());
    game::CharacterView &leader = Player("Leader", glm::vec3(2.0f, 0.0f, 0.0f), true);
    game::CharacterView &soldier = Player("Soldier", glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(Choose(), &soldier);
    soldier.UnitTransform()->SetPosition(glm::vec3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(Choose(), &leader) << "the leader when no other unit is in range";
    // The data outlives this test body, so the settings are dropped here, while the scope that
    // injected them still exists.
    data._attackSettings.Reset();
}

TEST_F(SetTargetChoice, ALoneLeaderIsTakenWithinTheKingRadius) {
    Searcher(true);
    // The larger of the agro distance 3 and the attack distance 5 is the search radius, and the
    // multiplier doubles it to 10 for the leader. So 9.5 is taken and 10.5 is not.
    Task().Set("IdleAgroDistance", 3.0f).Set("AttackDistance", 5.0f).Set("KingAgroRadiusMult", 2.0f);
    game::CharacterView &leader = Player("Leader", glm::vec3(0.0f, 0.0f, 9.5f), true);
    EXPECT_EQ(Choose(), &leader) << "the searches' radius is 5, the leader's 10";
    leader.UnitTransform()->SetPosition(glm::vec3(0.0f, 0.0f, 10.5f));
    EXPECT_EQ(Choose(), nullptr);
}

TEST_F(SetTargetChoice, APriorityKindInRangeBeatsANearerUnit) {
    game::CharacterData archers;
    archers.SetIdentity("Characters/Archer", "Archer");
    data.priorityTargets = {&archers};
    Player("Leader", glm::vec3(0.0f, 0.0f, -30.0f), true);
    game::CharacterView &self = Searcher(false);
    (void)self;
    // Both enemies are within 5 and this one is nearer, so the archer can win by his kind alone.
    game::CharacterView &near = Enemy("Near", glm::vec3(1.0f, 0.0f, 0.0f));
    game::CharacterView &archer = Enemy("Archer", glm::vec3(4.0f, 0.0f, 0.0f), &archers);
    EXPECT_EQ(Choose(), &archer);
    EXPECT_EQ(Task().Get<game::CharacterView *>("PriorityTarget"), &archer);

    // At 6 the archer is out of the radius. The remembered priority target has to be cleared as
    // well, not just passed over.
    archer.UnitTransform()->SetPosition(glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(Choose(), &near) << "a priority unit outside the radius is not taken";
    EXPECT_EQ(Task().Get<game::CharacterView *>("PriorityTarget"), nullptr);
    // The list points at a local of this test, so it is emptied before that local goes.
    data.priorityTargets.clear();
}

TEST_F(SetTargetChoice, AFriendsAttackerIsTakenOnlyWithinAHelpDistance) {
    Player("Leader", glm::vec3(0.0f, 0.0f, -30.0f), true);
    Searcher(false);
    // At 8 the attacker is beyond the radius of 5, so the ordinary search cannot find him and the
    // help distance alone decides.
    game::CharacterView &attacker = Enemy("Attacker", glm::vec3(8.0f, 0.0f, 0.0f));
    Task().Set<game::CharacterView *>("FriendDamaging", &attacker).Set("FriendHelpDistance", 0.0f);
    EXPECT_EQ(Choose(), nullptr) << "0 never turns the unit";
    Task().Set("FriendHelpDistance", 8.5f);
    EXPECT_EQ(Choose(), &attacker);
    // Equal to the distance, so he is refused, and the target chosen just before is given up
    // again.
    Task().Set("FriendHelpDistance", 8.0f);
    EXPECT_EQ(Choose(), nullptr) << "strictly within";
}

TEST_F(BehaviourActions, TheLeaderMinesTheNearestResourceWithinHisCollectDistance) {
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    game::CharacterView &leader = UnitAt("Leader", glm::vec3(0.0f), leaderOptions);
    TestResource &tree = Resource(glm::vec3(0.0f, 0.0f, 2.0f), 10.0f);
    TaskHost mine = Host("SetMiningTarget", leader);
    mine.Set<game::ICharactersController *>("CharactersController", &units)
        .Set<game::CollectedResource *>("ResourceObject", &tree)
        .Set("CollectDistance", 2.0f)
        .SetEmpty("InputProvider");
    mine.Begin();
    mine.Update(kFrame);
    EXPECT_EQ(mine.Get<game::CollectedResource *>("ResourceObject"), &tree) << "without a joystick nothing changes";

    // The resource is emptied as the joystick is supplied, so finding the tree again has to come
    // from the registry's nearest one.
    mine.Set<game::IInputProvider *>("InputProvider", &input).SetEmpty("ResourceObject");
    units.nearestResource = &tree;
    mine.Update(kFrame);
    EXPECT_EQ(mine.Get<game::CollectedResource *>("ResourceObject"), &tree) << "at the limit it is in reach";
    // Moved just past the limit of 2, which takes the resource off the blackboard again.
    tree.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.1f));
    mine.Update(kFrame);
    EXPECT_EQ(mine.Get<game::CollectedResource *>("ResourceObject"), nullptr);

    // Back well within reach, so being out of play is the one reason left for finding nothing.
    tree.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
    leader.SetCanBeAttacked(false);
    mine.Update(kFrame);
    EXPECT_EQ(mine.Get<game::CollectedResource *>("ResourceObject"), nullptr) << "a unit out of play mines nothing";
}

TEST_F(BehaviourActions, BuildingTargetsArePriorityFirstWithinReachOnTravelLevels) {
    game::CharacterView &soldier = UnitAt("Soldier", glm::vec3(0.0f));
    game::OcBuildingTarget &gate = Building(glm::vec3(0.0f, 0.0f, 6.0f), 2.0f);  // 4 to its outline
    game::OcBuildingTarget &wall = Building(glm::vec3(0.0f, 0.0f, -4.0f), 0.0f); // 4
    // Both buildings are 4 away, so the gate wins by being the priority one and not by being
    // nearer.
    units.priorityBuilding = &gate;
    units.nearestBuilding = &wall;
    TaskHost aim = Host("SetBuildingTarget", soldier);
    aim.Set<game::ICharactersController *>("CharactersController", &units)
        .Set("IsEnemy", false)
        .Set("DistanceToTarget", 5.0f)
        .SetEmpty("TargetBuilding");
    aim.Begin();
    // Both are within the reach of 5, so the empty result comes from the level alone.
    aim.Update(kFrame);
    EXPECT_EQ(aim.Get<game::OcBuildingTarget *>("TargetBuilding"), nullptr) << "nothing on the main level";

    sceneController.isTravelLevel = true;
    aim.Update(kFrame);
    EXPECT_EQ(aim.Get<game::OcBuildingTarget *>("TargetBuilding"), &gate);
    gate.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 7.0f)); // 5 to its outline: not strictly within
    aim.Update(kFrame);
    EXPECT_EQ(aim.Get<game::OcBuildingTarget *>("TargetBuilding"), &wall) << "the nearest destructible one instead";
    // Now both are exactly 5 away, and with nothing strictly within reach the earlier target is
    // cleared.
    wall.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
    aim.Update(kFrame);
    EXPECT_EQ(aim.Get<game::OcBuildingTarget *>("TargetBuilding"), nullptr);

    // The gate is out of reach by now and a soldier would lose it, so keeping it shows that
    // enemies skip the whole choice.
    aim.Set<game::OcBuildingTarget *>("TargetBuilding", &gate).Set("IsEnemy", true);
    aim.Update(kFrame);
    EXPECT_EQ(aim.Get<game::OcBuildingTarget *>("TargetBuilding"), &gate) << "enemies keep what they have";
}

} // namespace
} // namespace task_test
