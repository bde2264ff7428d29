/*
 * Checks how formations hand out slots, choose targets and steer, and how a squad counts its
 * members. A layout gives a soldier a slot by writing its transform into his blackboard; at a
 * battle start the active slots are copied into an attack formation, which then picks a
 * destination for its agent frame by frame. The tests set up targets and positions first, let a
 * Frame() pass where the formation acts on its own, and read the outcome from slot lists,
 * blackboards and agent parameters. Slot order and target choice are tables, with one row per
 * case.
 */
#include "FormationsFixture.h"

#include "game/battle/formations/Squad.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/di/Injectors.h"
#include "engine/nav/NavAgent.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <map>

namespace formations_test {
namespace {

using character_test::TestCharacterView;

// The same place on the ground: the mesh keeps a destination at its own height.
bool SameSpot(const glm::vec3 &a, const glm::vec3 &b) {
    // Each horizontal axis may differ by less than a thousandth of a unit; y is left out.
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

// ---- slots ----

enum class Leave { Nobody, SlotZero, SlotOneThenWaitingRejoins };

// One row of the slot table. Soldiers are known by their formation order throughout: placing {2,
// 0, 1} into three slots should end as {0, 1, 2}, whatever the placing order was.
struct SlotCase {
    const char *name;
    int slots;
    std::vector<int> placedOrders; // formation orders of the soldiers, in placing order
    Leave leave;
    std::vector<int> slotOrders; // the order standing in each slot afterwards, -1 for none
    std::vector<int> atAnchor;   // the orders whose soldiers walk to the anchor
};

// GoogleTest finds this by the argument's namespace and prints the name on a failure instead of
// the bytes of the struct.
void PrintTo(const SlotCase &c, std::ostream *out) {
    *out << c.name;
}

class SquadSlots : public FormationsFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SquadSlots, SoldiersFillTheSlotsFromTheFrontByFormationOrder) {
    const SlotCase &c = GetParam();
    game::SquadFormation &layout = Layout(c.slots);
    std::map<int, TestCharacterView *> byOrder;
    for (int order : c.placedOrders) {
        TestCharacterView &soldier = Soldier("Soldier " + std::to_string(order), order);
        // A value the test picks itself, so the stopping distance of a soldier waiting at the
        // anchor can be traced back to his own blackboard.
        soldier.Blackboard()->Set<float>("LeaderKeepDistance", 3.5f);
        byOrder[order] = &soldier;
        layout.SetIndicator(soldier);
    }
    const auto &slots = layout.CharactersIndicators();
    if (c.leave == Leave::SlotZero) {
        // The soldiers behind the gap move up: with 0, 1 and 2 standing, freeing slot 0 leaves {1,
        // 2, -1}.
        layout.FreeIndicator(*slots[0].Character.Get());
    } else if (c.leave == Leave::SlotOneThenWaitingRejoins) {
        layout.FreeIndicator(*slots[1].Character.Get());
        // The map is sorted by order, so its last entry is the soldier who found no slot. With
        // order 1 gone the others close up to 0, 2, 3, and order 4 takes the last slot when he
        // asks again.
        layout.SetIndicator(*byOrder.rbegin()->second);
    }

    ASSERT_EQ(slots.size(), c.slotOrders.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        const game::CharacterView *held = slots[i].Character.Get();
        EXPECT_EQ(held != nullptr ? held->CharacterData()->FormationSortOrder() : -1, c.slotOrders[i]) << "slot " << i;
        if (held != nullptr) {
            // Moving up has to change the soldier's blackboard as well as the list; otherwise he
            // would keep walking to the slot he had before.
            EXPECT_EQ(SquadTarget(*held), slots[i].Transform.Get()) << "slot " << i << " is where he walks";
        }
    }
    for (int order : c.atAnchor) {
        // A soldier without a slot walks to the layout's own transform and stops short of it by
        // his keep distance.
        EXPECT_EQ(SquadTarget(*byOrder[order]), &layout.GetTransform()) << "order " << order;
        EXPECT_FLOAT_EQ(byOrder[order]->Agent()->params.stoppingDistance, 3.5f) << "his LeaderKeepDistance";
    }
}

// The names become part of the test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SquadSlots,
    ::testing::Values(
        SlotCase{"SortOrdersTwoZeroOne", 3, {2, 0, 1}, Leave::Nobody, {0, 1, 2}, {}},
        SlotCase{"TheFifthOfFourWaitsAtTheAnchor", 4, {0, 1, 2, 3, 4}, Leave::Nobody, {0, 1, 2, 3}, {4}},
        SlotCase{"TheFifthFillsTheGap", 4, {0, 1, 2, 3, 4}, Leave::SlotOneThenWaitingRejoins, {0, 2, 3, 4}, {}},
        SlotCase{"FreeingSlotZeroMovesTheOthersUp", 3, {0, 1, 2}, Leave::SlotZero, {1, 2, -1}, {}}),
    [](const ::testing::TestParamInfo<SlotCase> &info) { return std::string(info.param.name); });

TEST_F(FormationsFixture, SetMaxCountIndicatorsSwitchesChildrenAndRebuildsTheSlots) {
    game::SquadFormation &layout = Layout(6);
    // Takes a slot before the rebuild, so that the check for empty slots below has something to
    // lose.
    layout.SetIndicator(Soldier("Early"));
    layout.SetMaxCountIndicators(2);
    const engine::Transform &root = layout.GetTransform();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(root.GetChild(i).GameObject().ActiveSelf(), i < 2) << "child " << i;
    ASSERT_EQ(layout.CharactersIndicators().size(), 2u);
    EXPECT_NE(layout.GetFreeIndicator(), nullptr);
    for (const game::CharactersTargets &slot : layout.CharactersIndicators())
        EXPECT_TRUE(slot.Character.IsNone()) << "a rebuilt list forgets who held which slot";

    // The first two children are still switched on themselves, but with their parent off they are
    // not active in the hierarchy, so the rebuilt list is empty.
    layout.GameObject().SetActive(false);
    layout.SetMaxCountIndicators(2);
    EXPECT_TRUE(layout.CharactersIndicators().empty()) << "only children active in the hierarchy are slots";
}

TEST_F(FormationsFixture, ResetEmptiesTheSlotsAndLeavesTheBlackboards) {
    game::SquadFormation &layout = Layout(2);
    TestCharacterView &soldier = Soldier("Soldier");
    layout.SetIndicator(soldier);
    // Remembered before the reset: the slot becomes free, yet the soldier's blackboard goes on
    // pointing at it.
    engine::Transform *walkingTo = SquadTarget(soldier);
    layout.Reset();
    EXPECT_EQ(layout.GetFreeIndicator(), &layout.CharactersIndicators()[0]);
    EXPECT_EQ(SquadTarget(soldier), walkingTo);
}

// ---- target choice ----

// Walking distances by the target's x, as a fake mesh answers them; no entry means no path.
class WalkingFormation final : public game::LeaderSquadFormation {
public:
    // Looked up by exact float equality, which holds here because the targets stand at the whole
    // numbers 1, 2 and 3.
    std::map<float, float> distances;

protected:
    // Takes the place of the walk over the mesh, so a row can set distances that have nothing to
    // do with where the targets stand. The largest float stands for unreachable.
    float GetPathRemainingDistance(const glm::vec3 &, const glm::vec3 &target) override {
        auto found = distances.find(target.x);
        return found != distances.end() ? found->second : std::numeric_limits<float>::max();
    }
};

// Negative, so it can be neither a real walking distance nor the 0 that leaves a candidate out.
constexpr float kNoPath = -1.0f;

// One row of the target table. The candidates are told apart by x alone: with the enemy at 9.5 and
// the building at 10 the enemy is nearer and chosenX is 1; with both at 10 the building keeps the
// choice and chosenX is 3.
struct TargetCase {
    const char *name;
    float enemy;    // walking distance of the enemy at x = 1; kNoPath: none; 0: no enemy
    float tower;    // the same for a tower guard at x = 2
    float building; // the same for the building at x = 3; 0: no building
    bool enemyAttackable;
    float chosenX; // x of the chosen target; 0: none (the search point)
};

void PrintTo(const TargetCase &c, std::ostream *out) {
    *out << c.name;
}

class TargetChoice : public FormationsFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetChoice, TheBuildingUnlessACharacterIsStrictlyNearer) {
    const TargetCase &c = GetParam();
    engine::SceneObject &anchor = scenes->CreateObject("Anchor");
    auto &formation = anchor.AddComponent<WalkingFormation>();
    // This type exists only in the tests, so it is registered with the shared injectors before
    // Inject is called on it.
    engine::Injectors::Shared().Register<WalkingFormation>();
    Inject(formation);
    if (c.enemy != 0.0f) {
        TestCharacterView &enemy = Enemy("Enemy", {1.0f, 0.0f, 0.0f});
        enemy.SetCanBeAttacked(c.enemyAttackable);
        if (c.enemy != kNoPath)
            formation.distances[1.0f] = c.enemy;
    }
    if (c.tower != 0.0f) {
        TestCharacterView &guard = Enemy("Guard", {2.0f, 0.0f, 0.0f});
        // Belonging to a building is what makes him a tower guard. The tower itself is not the
        // registry's nearest building, so it is no candidate.
        guard.SetOcBuildingTarget(&Building("Tower", {20.0f, 0.0f, 0.0f}));
        formation.distances[2.0f] = c.tower;
    }
    if (c.building != 0.0f) {
        registryDouble.nearestBuilding = &Building("Keep", {3.0f, 0.0f, 0.0f});
        formation.distances[3.0f] = c.building;
    }

    // Starts at a value no row expects. A row without a target therefore passes only if the call
    // writes the search point, here the anchor at the origin, into it.
    glm::vec3 target{-9.0f};
    const bool found = formation.HasTargetSquad(target);

    EXPECT_EQ(found, c.chosenX != 0.0f);
    EXPECT_FLOAT_EQ(target.x, c.chosenX);
}

// Tower guards come second among the characters, even when nearer: an enemy at 5 is chosen over a
// guard at 1. An enemy that cannot be attacked does not hold the guard back, so with the enemy at
// 1 and the guard at 4 the guard is chosen.
INSTANTIATE_TEST_SUITE_P(
    Table, TargetChoice,
    ::testing::Values(TargetCase{"BothAtTenTheBuildingWins", 10.0f, 0.0f, 10.0f, true, 3.0f},
                      TargetCase{"AStrictlyNearerCharacterWins", 9.5f, 0.0f, 10.0f, true, 1.0f},
                      TargetCase{"ACharacterWithoutAPathIsInfinitelyFar", kNoPath, 0.0f, 10.0f, true, 3.0f},
                      TargetCase{"NoPathAndNoBuildingIsNoTarget", kNoPath, 0.0f, 0.0f, true, 0.0f},
                      TargetCase{"ANearerTowerGuardWaitsForTheOthers", 5.0f, 1.0f, 0.0f, true, 1.0f},
                      TargetCase{"TheTowerGuardWhenNoOtherEnemyIsLeft", 0.0f, 1.0f, 0.0f, true, 2.0f},
                      TargetCase{"AnEnemyThatCannotBeAttackedIsSkipped", 1.0f, 4.0f, 0.0f, false, 2.0f},
                      TargetCase{"OnlyABuilding", 0.0f, 0.0f, 7.0f, true, 3.0f}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });

TEST_F(FormationsFixture, TheSearchPointFollowsTheStartZoneAndIsFoundAgainAfterItIsGone) {
    engine::SceneObject &anchor = scenes->CreateObject("Anchor");
    anchor.GetTransform().SetPosition({-1.0f, 0.0f, -1.0f});
    auto &formation = anchor.AddComponent<game::LeaderSquadFormation>();
    Inject(formation);
    EXPECT_EQ(formation.GetStartSearchPoint(), glm::vec3(-1.0f, 0.0f, -1.0f)) << "no zone: the anchor";

    engine::SceneObject &first = scenes->CreateObject("Start zone");
    first.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    auto &zone = first.AddComponent<game::StartBattleTriggerZone>();
    EXPECT_EQ(formation.GetStartBattleTriggerZone(), &zone);
    // Moved after the formation has found it, which shows that the zone is kept and its position
    // is read anew at each request.
    first.GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
    EXPECT_EQ(formation.GetStartSearchPoint(), glm::vec3(3.0f, 0.0f, 2.0f)) << "the kept zone, where it is now";

    engine::SceneObject &second = scenes->CreateObject("Other start zone");
    second.GetTransform().SetPosition({-2.0f, 0.0f, 0.0f});
    auto &other = second.AddComponent<game::StartBattleTriggerZone>();
    EXPECT_EQ(formation.GetStartBattleTriggerZone(), &zone) << "kept while it lives";
    // Destroyed at once, with no frame in between, so the very next request has to find the other
    // zone.
    scenes->DestroyImmediate(first);
    EXPECT_EQ(formation.GetStartBattleTriggerZone(), &other);
    EXPECT_EQ(formation.GetStartSearchPoint(), glm::vec3(-2.0f, 0.0f, 0.0f));

    registryDouble.nearestBuilding = &Building("Keep", {1.0f, 0.0f, 1.0f});
    glm::vec3 target{0.0f};
    EXPECT_TRUE(formation.HasTargetSquad(target));
    ASSERT_FALSE(registryDouble.buildingSearches.empty());
    // The anchor stands at (-1, 0, -1), so this point can only have come from the second zone.
    EXPECT_EQ(registryDouble.buildingSearches.back(), glm::vec3(-2.0f, 0.0f, 0.0f)) << "searched from the zone";
}

TEST_F(FormationsFixture, WalkingDistanceOnTheMeshCountsAPointOffTheMeshAsUnreachable) {
    engine::SceneObject &anchor = scenes->CreateObject("Anchor");
    auto &formation = anchor.AddComponent<game::LeaderSquadFormation>();
    Inject(formation);
    // Far beyond the 10 x 10 ground, so no path leads there. Alone in the list it gives null, not
    // a target at a huge distance.
    Enemy("Far away", {40.0f, 0.0f, 0.0f});
    TestCharacterView &nearer = Enemy("Reachable", {3.0f, 0.0f, 3.0f});
    EXPECT_EQ(formation.GetNearestByTowerPriority(registryDouble.enemies, {0.0f, 0.0f, 0.0f}), &nearer);
    // Enemy() appends to the list, so the last entry is the reachable one, and only the
    // unreachable one remains.
    registryDouble.enemies.pop_back();
    EXPECT_EQ(formation.GetNearestByTowerPriority(registryDouble.enemies, {0.0f, 0.0f, 0.0f}), nullptr);
}

// ---- the attack formation ----

TEST_F(FormationsFixture, AnAttackFormationCopiesTheActiveSlotsOntoTheMesh) {
    // The ground ends at x = 5, so the attack formation cannot stand at the layout's x = 7 and has
    // to be moved onto the mesh.
    game::SquadFormation &layout = Layout(3, {7.0f, 0.0f, 0.0f}); // beyond the 10 x 10 ground
    layout.GetTransform().GetChild(1).GameObject().SetActive(false);
    game::AttackSquadFormation *attack = layout.GetAttackSquadFormation();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(layout.GetAttackSquadFormation(), attack) << "one while it exists";

    const glm::vec3 placed = attack->GetTransform().Position();
    EXPECT_LT(placed.x, 5.0f) << "sampled back onto the mesh";
    EXPECT_EQ(attack->StartPosition(), placed);
    ASSERT_EQ(attack->CharactersIndicators().size(), 2u) << "one marker per active layout slot";
    // Child 1 of the layout is off, so the second marker belongs to child 2. The world positions
    // agree although the root was moved: the marker stays at x = 8 with its slot and does not
    // shift with the formation.
    EXPECT_EQ(attack->GetTransform().GetChild(1).Position(), layout.GetTransform().GetChild(2).Position());
    // Before any soldiers are linked the agent avoids nothing and has priority 70; completing the
    // link changes this to high avoidance and 30.
    EXPECT_EQ(attack->Agent()->params.avoidance, engine::NavAvoidance::None);
    EXPECT_EQ(attack->Agent()->params.priority, 70);
    EXPECT_TRUE(attack->Agent()->Enabled());

    game::PrototypeSquadFormation *first = layout.GetPrototypeSquadFormation();
    game::PrototypeSquadFormation *second = layout.GetPrototypeSquadFormation();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "a new copy per request";
    // Unlike the attack formation, the prototype is not sampled onto the mesh and stays at x = 7.
    EXPECT_EQ(first->GetTransform().Position(), layout.GetTransform().Position()) << "exactly on the layout";
    EXPECT_EQ(first->CharactersIndicators().size(), 2u);
}

TEST_F(FormationsFixture, LinkingSetsTheMeanSpeedAndAvoidance) {
    game::SquadFormation &layout = Layout(3);
    TestCharacterView &slow = Soldier("Slow");
    TestCharacterView &fast = Soldier("Fast");
    slow.Blackboard()->Set<float>("SpeedMove", 2.0f);
    fast.Blackboard()->Set<float>("SpeedMove", 5.0f);
    game::AttackSquadFormation &attack = StartBattle(layout, {&slow, &fast});
    // The mean of 2 and 5. The template's own speed is 3, so 3.5 can only come from the members.
    EXPECT_FLOAT_EQ(attack.Agent()->params.speed, 3.5f);
    EXPECT_FLOAT_EQ(attack.Agent()->params.radius, kRadius);
    EXPECT_EQ(attack.Agent()->params.avoidance, engine::NavAvoidance::High);
    EXPECT_EQ(attack.Agent()->params.priority, 30);
    EXPECT_EQ(Avoidance(slow), engine::NavAvoidance::None) << "members avoid nothing while they walk in slots";
    EXPECT_EQ(layout.GetFreeIndicator(), &layout.CharactersIndicators()[0]) << "they left the barracks";
}

// The mend: destroyed soldiers no longer count (their blackboards went with them).
TEST_F(FormationsFixture, TheSquadSpeedIsTheMeanOfTheLiveMembers) {
    game::SquadFormation &layout = Layout(5);
    std::vector<TestCharacterView *> soldiers;
    // With all five alive the mean is 36 / 5 = 7.2. Once the three at 10 are gone it is (2 + 4) /
    // 2 = 3; dividing by the full member list would give 1.2 instead.
    const float speeds[] = {2.0f, 4.0f, 10.0f, 10.0f, 10.0f};
    for (int i = 0; i < 5; ++i) {
        soldiers.push_back(&Soldier("Soldier " + std::to_string(i)));
        soldiers.back()->Blackboard()->Set<float>("SpeedMove", speeds[i]);
    }
    game::AttackSquadFormation &attack = StartBattle(layout, soldiers);
    for (int i = 2; i < 5; ++i)
        scenes->DestroyImmediate(soldiers[static_cast<size_t>(i)]->engine::Component::GameObject());

    // The expected mean equals the template's speed of 3, so the speed is first set to something
    // else to prove that it was worked out again.
    attack.Agent()->SetSpeed(1.0f);
    attack.LinkCharacterComplete();
    EXPECT_FLOAT_EQ(attack.Agent()->params.speed, 3.0f);
    EXPECT_EQ(attack.Characters().size(), 5u) << "members are never removed";

    // With no live member there is nothing to average, and the agent must keep its last speed of
    // 3.
    for (int i = 0; i < 2; ++i)
        scenes->DestroyImmediate(soldiers[static_cast<size_t>(i)]->engine::Component::GameObject());
    attack.LinkCharacterComplete();
    EXPECT_FLOAT_EQ(attack.Agent()->params.speed, 3.0f) << "with nobody alive the speed stays";
}

// Two soldiers already linked to an attack formation of three slots, before any frame of the
// battle has run. The anchor is where the formation stood then; a test that runs frames has to
// read it again, because the agent may have walked.
class AttackStep : public FormationsFixture {
protected:
    void SetUp() override {
        layout = &Layout(3, {-2.0f, 0.0f, -2.0f});
        first = &Soldier("First", 0, {-2.0f, 0.0f, -3.0f});
        second = &Soldier("Second", 1, {-1.0f, 0.0f, -3.0f});
        attack = &StartBattle(*layout, {first, second});
        anchor = attack->GetTransform().Position();
    }
    // Gives both members a target. With nobody left to lead on, the formation weighs stopping
    // instead of heading for the target.
    void Busy(TestCharacterView &target) {
        SetTarget(*first, &target);
        SetTarget(*second, &target);
    }
    glm::vec3 Destination() const { return attack->Agent()->Destination(); }

    game::SquadFormation *layout = nullptr;
    TestCharacterView *first = nullptr;
    TestCharacterView *second = nullptr;
    game::AttackSquadFormation *attack = nullptr;
    glm::vec3 anchor{0.0f};
};

// With a radius of 1 the enemy stands first at 1.1, where the destination is left alone, then at
// 0.9, where the formation's own position becomes the destination.
TEST_F(AttackStep, WithEveryMemberFightingItStopsOnlyWhenTheTargetIsWithinItsRadius) {
    TestCharacterView &enemy = Enemy("Enemy", anchor + glm::vec3(1.1f * kRadius, 0.0f, 0.0f));
    Busy(enemy);
    const glm::vec3 before = Destination();
    Frame();
    EXPECT_TRUE(SameSpot(Destination(), before)) << "1.1 radii away: no new destination";
    EXPECT_EQ(SquadTarget(*first), &attack->GetTransform()) << "a fighting member leaves his slot";
    EXPECT_EQ(Avoidance(*first), engine::NavAvoidance::High);

    // Measured from where the formation is now, since the frame before may have moved it and 0.9
    // has to hold at the next step.
    anchor = attack->GetTransform().Position();
    enemy.engine::Component::GetTransform().SetPosition(anchor + glm::vec3(0.9f * kRadius, 0.0f, 0.0f));
    Frame();
    EXPECT_TRUE(SameSpot(Destination(), anchor)) << "0.9 radii away: it stops where it stands";
}

TEST_F(AttackStep, AMemberWithoutATargetLeadsItToTheTargetAndAnUnchangedDestinationIsNotSentAgain) {
    TestCharacterView &enemy = Enemy("Enemy", {3.0f, 0.0f, 3.0f});
    // Only the first soldier has a target. The second has none, so the formation walks on towards
    // the enemy.
    SetTarget(*first, &enemy);
    Frame();
    EXPECT_TRUE(SameSpot(Destination(), glm::vec3(3.0f, 0.0f, 3.0f)));

    const glm::vec3 elsewhere{-3.0f, 0.0f, 3.0f};
    // The destination is changed behind the formation's back. If it sent the same target again,
    // the agent would turn back to (3, 0, 3) and the check would fail.
    ASSERT_TRUE(attack->Agent()->SetDestination(elsewhere));
    Frame();
    EXPECT_TRUE(SameSpot(Destination(), elsewhere)) << "the same target: nothing sent";

    // One unit is enough of a change for a new destination to be sent.
    enemy.engine::Component::GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
    Frame();
    EXPECT_TRUE(SameSpot(Destination(), glm::vec3(3.0f, 0.0f, 2.0f)));

    // Both are cleared: the registry's list, so the squad finds no target, and the soldier's
    // blackboard, so he no longer counts as fighting and returns to a slot. His formation order 0
    // puts him in the first one.
    registryDouble.enemies.clear();
    SetTarget(*first, nullptr);
    Frame();
    EXPECT_TRUE(SameSpot(Destination(), attack->StartPosition())) << "no target: back to where it was placed";
    EXPECT_EQ(SquadTarget(*first), attack->CharactersIndicators()[0].Transform.Get()) << "back in a slot";
}

// With a radius of 1 the limit is 1.5. An enemy 1.4 away on the ground and 5 up is about 5.2 away
// in a straight line, so avoidance goes off only if the height is ignored.
TEST_F(AttackStep, AnEnemyWithinOneAndAHalfRadiiHorizontallySwitchesAvoidanceOff) {
    // High above the anchor: heights do not count, and off the mesh it is no walking target.
    TestCharacterView &enemy = Enemy("Enemy", anchor + glm::vec3(1.6f * kRadius, 5.0f, 0.0f));
    Frame();
    EXPECT_EQ(attack->Agent()->params.avoidance, engine::NavAvoidance::High) << "1.6 radii: no contact";

    // Placed from the formation's current position, as it may have moved during the frame before.
    enemy.engine::Component::GetTransform().SetPosition(attack->GetTransform().Position() +
                                                        glm::vec3(0.0f, 5.0f, 1.4f * kRadius));
    Frame();
    EXPECT_EQ(attack->Agent()->params.avoidance, engine::NavAvoidance::None);
    EXPECT_EQ(attack->Agent()->params.priority, 70);
}

TEST_F(AttackStep, WhenEveryMemberIsDestroyedItDestroysItselfAndTheNextRequestMakesAFreshOne) {
    // The plain pointer must not be used once the formation has destroyed itself. This reference
    // can still be asked whether the object is gone.
    engine::ObjectRef<game::AttackSquadFormation> old(attack);
    scenes->DestroyImmediate(first->engine::Component::GameObject());
    Frame();
    EXPECT_FALSE(old.IsNone()) << "one member is left";
    // Losing the last member does not end the formation by itself; that happens when its next
    // frame finds nobody alive.
    scenes->DestroyImmediate(second->engine::Component::GameObject());
    Frame();
    EXPECT_TRUE(old.IsNone()) << "gone in the next frame";

    game::AttackSquadFormation *fresh = layout->GetAttackSquadFormation();
    ASSERT_NE(fresh, nullptr);
    // The fresh formation starts without members, so soldiers have to be linked again.
    EXPECT_TRUE(fresh->Characters().empty());
}

// ---- the leader formation ----

TEST_F(FormationsFixture, TheLeaderFormationWalksOnTheMeshAndIsPutBackWhenOffIt) {
    auto make = [this](const std::string &name, glm::vec3 at) -> game::LeaderSquadFormation & {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(at);
        auto &agentOf = object.AddComponent<engine::NavAgent>();
        auto &formation = object.AddComponent<game::LeaderSquadFormation>();
        // The agent is assigned before the injection, as a formation built by hand has no template
        // to fill the field.
        formation.agent = &agentOf;
        Inject(formation);
        return formation;
    };
    game::LeaderSquadFormation &onMesh = make("On", {0.0f, 0.0f, 0.0f});
    // Three units past the edge of the ground at x = 5, yet near enough for the mesh to be found
    // within 10 units.
    game::LeaderSquadFormation &offMesh = make("Off", {8.0f, 0.0f, 0.0f});
    // One frame passes before the asserts on which agent is on the mesh.
    Frame();
    ASSERT_TRUE(onMesh.Agent()->IsOnNavMesh());
    ASSERT_FALSE(offMesh.Agent()->IsOnNavMesh());

    onMesh.SetDestination({2.0f, 0.0f, 2.0f});
    EXPECT_TRUE(SameSpot(onMesh.Agent()->Destination(), glm::vec3(2.0f, 0.0f, 2.0f)));

    // Off the mesh, the call only moves the formation back onto it. The requested point is not
    // kept, so a caller has to ask again.
    offMesh.SetDestination({2.0f, 0.0f, 2.0f});
    const glm::vec3 moved = offMesh.GetTransform().Position();
    EXPECT_LT(moved.x, 5.0f) << "moved onto the mesh within 10 units";
    EXPECT_FALSE(SameSpot(offMesh.Agent()->Destination(), glm::vec3(2.0f, 0.0f, 2.0f))) << "without a destination";
}

TEST_F(FormationsFixture, TheLeaderFormationHeadsForTheNearestEnemyOnlyWhileEnemiesExist) {
    engine::SceneObject &object = scenes->CreateObject("Leader squad");
    auto &agentOf = object.AddComponent<engine::NavAgent>();
    auto &formation = object.AddComponent<game::LeaderSquadFormation>();
    formation.agent = &agentOf;
    Inject(formation);
    Frame();
    // Read after the first frame, so that the second can show whether the formation sends a
    // destination with no enemy listed.
    const glm::vec3 idle = agentOf.Destination();
    Frame();
    EXPECT_TRUE(SameSpot(agentOf.Destination(), idle)) << "no enemy: it stays";
    Enemy("Enemy", {-3.0f, 0.0f, 2.0f});
    Frame();
    EXPECT_TRUE(SameSpot(agentOf.Destination(), glm::vec3(-3.0f, 0.0f, 2.0f)));
}

// ---- the squad ----

TEST_F(FormationsFixture, ASquadCountsItsActiveMembersAndGivesTheFirstInactiveOneAsDead) {
    engine::SceneObject &group = scenes->CreateObject("Guards");
    std::vector<TestCharacterView *> guards;
    for (const char *name : {"Guard 1", "Guard 2", "Guard 3", "Sleeping"}) {
        guards.push_back(&Soldier(name));
        guards.back()->engine::Component::GetTransform().SetParent(&group.GetTransform());
    }
    // Switched off before the squad is added, so he is not among its start characters and has no
    // squad.
    guards[3]->engine::Component::GameObject().SetActive(false);
    auto &squad = group.AddComponent<game::Squad>();

    ASSERT_EQ(squad.StartCharacters().size(), 3u) << "inactive characters are not found";
    EXPECT_EQ(guards[0]->GetSquad(), &squad);
    EXPECT_EQ(guards[3]->GetSquad(), nullptr);
    EXPECT_EQ(squad.GetCurrentCharactersCount(), 3);
    EXPECT_EQ(squad.GetDeathCharacter(), nullptr);

    // The third guard falls before the second. The answer is still the second, so start order
    // decides and not the order of the deaths.
    guards[2]->engine::Component::GameObject().SetActive(false);
    guards[1]->engine::Component::GameObject().SetActive(false);
    EXPECT_EQ(squad.GetDeathCharacter(), guards[1]) << "the first start member that is inactive";
    EXPECT_EQ(squad.GetCurrentCharactersCount(), 1);

    // The destroyed guard remains in no answer: the search passes over him to the next inactive
    // start member.
    scenes->DestroyImmediate(guards[1]->engine::Component::GameObject());
    EXPECT_EQ(squad.GetDeathCharacter(), guards[2]) << "a destroyed member is not returned";
    // He was never a start character, yet he raises the count from 1 to 2. The count goes by who
    // is active under the group now, not by the start list.
    guards[3]->engine::Component::GameObject().SetActive(true);
    EXPECT_EQ(squad.GetCurrentCharactersCount(), 2) << "counted at the time of the call";
}

} // namespace
} // namespace formations_test
