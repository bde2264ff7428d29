/*
 * Checks the tasks that answer yes or no through one table, where a row holds a case's name, a
 * function that sets up its world and asks the task, and the expected answer. The parameterized
 * test runs once for each row and passes itself to the row's function. A function usually spawns
 * the unit through On, fills in the variables and calls Check. Each row runs on a fresh fixture,
 * so units and input from one do not reach the next. Many rows sit exactly on a limit or just
 * beside it, which tells strict comparisons from inclusive ones.
 */
#include "BehaviourTaskFixture.h"

#include "engine/scene/Transform.h"

namespace task_test {
namespace {

// The row's function takes the fixture and the fixture takes the row as its parameter type, so one
// of the two has to be declared ahead.
class ConditionTable;

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct ConditionRow {
    const char *name;
    // A plain function pointer, so a row's lambda may capture nothing. Whatever it needs has to
    // come through the fixture it is given.
    bool (*run)(ConditionTable &world);
    bool expected;
};

// GoogleTest finds this through the namespace of the row's type, so it has to stay beside it.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ConditionRow &row, std::ostream *out) {
    *out << row.name;
}

// The row functions are not members, so what they use has to be public. The using declarations
// open up the inherited helpers, and small methods do the same for the input and the scenes.
class ConditionTable : public BehaviourTaskFixture, public ::testing::WithParamInterface<ConditionRow> {
public:
    // The unit under test stands at the origin; everything else is placed from there.
    game::CharacterView &Self() {
        // Spawned on first use and then kept, so a row that calls both Self and On speaks of one
        // and the same unit.
        if (_self == nullptr)
            _self = &UnitAt("Self", glm::vec3(0.0f));
        return *_self;
    }
    // Spawns another unit on every call, so a row that needs the same one twice keeps the
    // reference.
    game::CharacterView &Other(glm::vec3 position) { return UnitAt("Other", position); }
    // Spawns the unit under test if the row has not done so yet.
    TaskHost On(const std::string &task) { return Host(task, Self()); }
    using BehaviourTaskFixture::Building;
    using BehaviourTaskFixture::Pile;
    using BehaviourTaskFixture::Resource;
    using BehaviourTaskFixture::Step;
    void Tilt(glm::vec3 vector) { input.input = vector; }
    game::IInputProvider *Input() { return &input; }
    // The object goes at once, so the reference passed in must not be used afterwards.
    void Destroy(game::CharacterView &unit) { scenes->DestroyImmediate(unit.engine::Component::GameObject()); }

private:
    game::CharacterView *_self = nullptr;
};

// The 3-4-5 triangle gives a length of exactly 5 in floats, so rows with a limit of 5.0f really
// stand on it and not a rounding error beside it.
const glm::vec3 kFive(3.0f, 0.0f, 4.0f); // 5 from the origin

TEST_P(ConditionTable, AnswersAsTheUnitStands) {
    const ConditionRow &row = GetParam();
    // The name goes into the message because the comparison itself would just show true against
    // false.
    EXPECT_EQ(row.run(*this), row.expected) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    BehaviourConditions, ConditionTable,
    ::testing::Values(
        // Strict limits.
        ConditionRow{"CheckDistanceAtItsLimit",
                     [](ConditionTable &w) {
                         // 5 is not less than 5, so the limit itself is outside. The next row
                         // moves it by 0.01 and passes.
                         return w.On("CheckDistance").Set("Position", kFive).Set("DistanceToTarget", 5.0f).Check();
                     },
                     false},
        ConditionRow{"CheckDistanceInside",
                     [](ConditionTable &w) {
                         return w.On("CheckDistance").Set("Position", kFive).Set("DistanceToTarget", 5.01f).Check();
                     },
                     true},
        ConditionRow{"CheckPositionDistanceAtItsLimit",
                     [](ConditionTable &w) {
                         // Marked as an enemy because the distance counts for that side alone, as
                         // the next row shows.
                         return w.On("CheckPositionDistance")
                             .Set("IsEnemy", true)
                             .Set("Position", kFive)
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckPositionDistanceForThePlayerSide",
                     [](ConditionTable &w) {
                         // 100 away with a limit of 5 and still true: for the player side the
                         // distance is not asked.
                         return w.On("CheckPositionDistance")
                             .Set("IsEnemy", false)
                             .Set("Position", glm::vec3(100.0f, 0.0f, 0.0f))
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckPositionDistanceZeroSkipped",
                     [](ConditionTable &w) {
                         // With the flag set, a limit of zero means no limit, so even 100 away
                         // passes.
                         return w.On("CheckPositionDistance")
                             .Set("IsEnemy", true)
                             .Set("Position", glm::vec3(100.0f, 0.0f, 0.0f))
                             .Set("DistanceToTarget", 0.0f)
                             .Set("SkipZeroValue", true)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckPositionDistanceZeroNotSkipped",
                     [](ConditionTable &w) {
                         // Without the flag zero is an ordinary strict limit, and 0 is not less
                         // than 0, even on the very spot.
                         return w.On("CheckPositionDistance")
                             .Set("IsEnemy", true)
                             .Set("Position", glm::vec3(0.0f))
                             .Set("DistanceToTarget", 0.0f)
                             .Check();
                     },
                     false},
        // Inclusive limits.
        ConditionRow{"CheckAgroDistanceIdleAtItsLimit",
                     [](ConditionTable &w) {
                         // The battle radius of 1 would refuse this target, so the answer shows
                         // that the idle one is read, and that 5 within 5 counts.
                         return w.On("CheckAgroDistance")
                             .Set("LastStateIsIdle", true)
                             .Set<game::CharacterView *>("Target", &w.Other(kFive))
                             .Set("IdleAgroDistance", 5.0f)
                             .Set("BattleAgroDistance", 1.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckAgroDistanceInBattleUsesTheBattleRadius",
                     [](ConditionTable &w) {
                         // The idle radius of 5 would accept the target. The battle radius, 0.1
                         // short of it, does not.
                         return w.On("CheckAgroDistance")
                             .Set("LastStateIsIdle", false)
                             .Set<game::CharacterView *>("Target", &w.Other(kFive))
                             .Set("IdleAgroDistance", 5.0f)
                             .Set("BattleAgroDistance", 4.9f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckBuildingDistanceAtItsLimitLessTheOffset",
                     [](ConditionTable &w) {
                         // The centre is 7 away and the offset of 2 comes off: 7 - 2 = 5, which is
                         // still within.
                         return w.On("CheckBuildingDistance")
                             .Set<game::OcBuildingTarget *>("TargetBuilding",
                                                            &w.Building(glm::vec3(0.0f, 0.0f, 7.0f), 2.0f))
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckBuildingTargetDistanceAtItsLimitWithoutOffset",
                     [](ConditionTable &w) {
                         // The distance to the centre is exactly 5, so it passes without help from
                         // the offset. The next row shows that the offset is not used.
                         return w.On("CheckBuildingTargetDistance")
                             .Set<game::OcBuildingTarget *>("TargetBuilding", &w.Building(kFive, 2.0f))
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckBuildingTargetDistanceIgnoresTheOffset",
                     [](ConditionTable &w) {
                         // The same building passes CheckBuildingDistance, where 7 - 2 is 5. Here
                         // the full 7 is compared with 5.
                         return w.On("CheckBuildingTargetDistance")
                             .Set<game::OcBuildingTarget *>("TargetBuilding",
                                                            &w.Building(glm::vec3(0.0f, 0.0f, 7.0f), 2.0f))
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckTargetDistanceAtItsLimit",
                     [](ConditionTable &w) {
                         return w.On("CheckTargetDistance")
                             .Set<game::CharacterView *>("Target", &w.Other(kFive))
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckTargetDistanceMeasuresATowerGuardAtHisTower",
                     [](ConditionTable &w) {
                         // The guard himself stands 20 away and his tower 5, so the answer can be
                         // true only if the tower is measured.
                         game::CharacterView &guard = w.Other(glm::vec3(0.0f, 0.0f, 20.0f));
                         guard.SetOcBuildingTarget(&w.Building(kFive, 0.0f));
                         return w.On("CheckTargetDistance")
                             .Set<game::CharacterView *>("Target", &guard)
                             .Set("DistanceToTarget", 5.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckResourceDropDistanceAtItsLimit",
                     [](ConditionTable &w) {
                         // A pile at exactly the collect distance is in reach, as with the other
                         // inclusive limits.
                         return w.On("CheckResourceDropDistance")
                             .Set<game::StockZone *>("StockZone", &w.Pile(kFive))
                             .Set("CollectDistance", 5.0f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckResourceCanCollectAtItsLimit",
                     [](ConditionTable &w) {
                         // Both limits are met exactly, 5 of distance and 0.1 of speed, so one row
                         // shows that both are inclusive.
                         return w.On("CheckResourceCanCollect")
                             .Set<game::CollectedResource *>("ResourceObject", &w.Resource(kFive, 10.0f))
                             .Set("CollectDistance", 5.0f)
                             .Set("CurrentNormalizedSpeed", 0.1f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckResourceCanCollectNeverAtHealthZero",
                     [](ConditionTable &w) {
                         // The resource lies where the unit stands, so distance cannot be what
                         // refuses it. Its health of zero is.
                         return w.On("CheckResourceCanCollect")
                             .Set<game::CollectedResource *>("ResourceObject", &w.Resource(glm::vec3(0.0f), 0.0f))
                             .Set("CollectDistance", 100.0f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckResourceCanCollectNotWhileWalking",
                     [](ConditionTable &w) {
                         // Health and distance are fine here. The speed, 0.01 over the limit of
                         // 0.1, is what says no.
                         return w.On("CheckResourceCanCollect")
                             .Set<game::CollectedResource *>("ResourceObject", &w.Resource(glm::vec3(0.0f), 10.0f))
                             .Set("CollectDistance", 100.0f)
                             .Set("CurrentNormalizedSpeed", 0.11f)
                             .Check();
                     },
                     false},
        ConditionRow{
            "CheckNormalizedSpeedAtItsLimit",
            [](ConditionTable &w) { return w.On("CheckNormalizedSpeed").Set("CurrentNormalizedSpeed", 0.1f).Check(); },
            true},
        ConditionRow{
            "CheckNormalizedSpeedBelow",
            [](ConditionTable &w) { return w.On("CheckNormalizedSpeed").Set("CurrentNormalizedSpeed", 0.09f).Check(); },
            false},
        ConditionRow{"CheckTimerAtZero",
                     [](ConditionTable &w) { return w.On("CheckTimer").Set("Timer", 0.0f).Check(); }, true},
        ConditionRow{"CheckTimerRunning",
                     [](ConditionTable &w) { return w.On("CheckTimer").Set("Timer", 0.01f).Check(); }, false},
        ConditionRow{"CheckRemainingDistanceWithoutARouteTarget",
                     [](ConditionTable &w) { return w.On("CheckRemainingDistance").Check(); }, true},
        ConditionRow{"CheckRemainingDistanceWithAnEmptyRouteTarget",
                     [](ConditionTable &w) { return w.On("CheckRemainingDistance").SetEmpty("TargetRoute").Check(); },
                     true},
        ConditionRow{"CheckRemainingDistanceWithoutAPath",
                     [](ConditionTable &w) {
                         // The agent was given no destination, so there is no route to measure.
                         // The answer is no, however generous the maximum, while the two rows
                         // above pass for having no route target.
                         game::CharacterView &other = w.Other(kFive);
                         return w.On("CheckRemainingDistance")
                             .Set<engine::Transform *>("TargetRoute", other.UnitTransform())
                             .Set("MaxRouteToTarget", 100.0f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckRemainingDistanceWhilePending",
                     [](ConditionTable &w) {
                         game::CharacterView &other = w.Other(kFive);
                         // No step follows, so the path is still being worked out when the task
                         // asks. An unfinished path counts as no, although the target is far
                         // nearer than 100.
                         w.Self().Agent()->SetDestination(kFive);
                         return w.On("CheckRemainingDistance")
                             .Set<engine::Transform *>("TargetRoute", other.UnitTransform())
                             .Set("MaxRouteToTarget", 100.0f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckAgentOnNavMeshStandingOnIt",
                     [](ConditionTable &w) {
                         // The unit has to exist before the step, or the step would have no agent
                         // to bring onto the mesh. On by itself would spawn it too late.
                         w.Self();
                         w.Step();
                         return w.On("CheckAgentOnNavMesh").Check();
                     },
                     true},
        ConditionRow{"CheckAgentOnNavMeshWithItsAgentOff",
                     [](ConditionTable &w) {
                         // Turning the agent off is enough to take it off the mesh, wherever the
                         // unit stands.
                         w.Self().Agent()->SetEnabled(false);
                         return w.On("CheckAgentOnNavMesh").Check();
                     },
                     false},
        ConditionRow{"CheckInputProviderTilted",
                     [](ConditionTable &w) {
                         // The limit is compared with the squared length: a tilt of 0.5 gives
                         // 0.25, over 0.2. Unsquared limits do not fit here.
                         w.Tilt(glm::vec3(0.5f, 0.0f, 0.0f));
                         return w.On("CheckInputProvider")
                             .Set<game::IInputProvider *>("InputProvider", w.Input())
                             .Set("MaxDirectionSqrMagnitude", 0.2f)
                             .Check();
                     },
                     true},
        ConditionRow{"CheckInputProviderAtItsLimit",
                     [](ConditionTable &w) {
                         // 0.5 squared is exactly 0.25 in floats, so this stands on the limit,
                         // which is strict.
                         w.Tilt(glm::vec3(0.5f, 0.0f, 0.0f));
                         return w.On("CheckInputProvider")
                             .Set<game::IInputProvider *>("InputProvider", w.Input())
                             .Set("MaxDirectionSqrMagnitude", 0.25f)
                             .Check();
                     },
                     false},
        ConditionRow{"CheckInputProviderEmpty",
                     [](ConditionTable &w) {
                         // The joystick is fully tilted, so the no comes from the empty reference
                         // and not from a resting stick.
                         w.Tilt(glm::vec3(1.0f, 0.0f, 0.0f));
                         return w.On("CheckInputProvider").SetEmpty("InputProvider").Check();
                     },
                     false},
        // Missing (left out) and empty (holding nothing) references.
        ConditionRow{
            "CheckAgroDistanceTargetMissing",
            [](ConditionTable &w) {
                // Target is left out altogether, and the radius of 100 leaves no other reason for
                // a no.
                return w.On("CheckAgroDistance").Set("IdleAgroDistance", 100.0f).Set("LastStateIsIdle", true).Check();
            },
            false},
        ConditionRow{"CheckTargetDistanceTargetDestroyed",
                     [](ConditionTable &w) {
                         game::CharacterView &other = w.Other(glm::vec3(0.0f));
                         // The target is put on the blackboard while the unit still lives and is
                         // destroyed before the check, so the task meets a reference that once was
                         // good.
                         TaskHost host = w.On("CheckTargetDistance");
                         // The unit stood at distance 0 with 100 allowed, so the answer would be
                         // yes if the destroyed target still counted.
                         host.Set<game::CharacterView *>("Target", &other).Set("DistanceToTarget", 100.0f);
                         w.Destroy(other);
                         return host.Check();
                     },
                     false},
        ConditionRow{"CheckFriendTargetWithoutATarget",
                     [](ConditionTable &w) {
                         // The friend is there, but his own blackboard holds no target.
                         return w.On("CheckFriendTarget").Set<game::CharacterView *>("Friend", &w.Other(kFive)).Check();
                     },
                     false},
        ConditionRow{"CheckFriendTargetWithATarget",
                     [](ConditionTable &w) {
                         game::CharacterView &friendView = w.Other(kFive);
                         // The target is written to the friend's blackboard and not to the task's
                         // own, since the task asks whom the friend is after.
                         friendView.Blackboard()->Set<game::CharacterView *>("Target", &w.Self());
                         return w.On("CheckFriendTarget").Set<game::CharacterView *>("Friend", &friendView).Check();
                     },
                     true},
        ConditionRow{
            "CheckBuildingDistanceBuildingEmpty",
            [](ConditionTable &w) {
                // The distance allowed is wide, so the empty building alone decides.
                return w.On("CheckBuildingDistance").SetEmpty("TargetBuilding").Set("DistanceToTarget", 100.0f).Check();
            },
            false}),
    [](const ::testing::TestParamInfo<ConditionRow> &info) { return std::string(info.param.name); });

} // namespace
} // namespace task_test
