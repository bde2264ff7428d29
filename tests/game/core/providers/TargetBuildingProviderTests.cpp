/*
 * Checks how the target building provider sorts live buildings of one side into targets, shooters
 * and a priority list. The helpers set side and flags before the entity is made, and the tests
 * compare component pointers in spawn order. The three lists are separate buffers that queries
 * refill, and the priority query refills the other two along with its own.
 */
#include "ProvidersFixture.h"

using namespace game;
using namespace providers_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Both sides' towers, walls and cannons, each made in the order listed.
class TargetBuildingProviderTest : public ProvidersFixture {
protected:
    // Each target has a target component; a shooter also gets an attack component, which is what
    // puts it among the shooters.
    TestBuilding &Target(const std::string &name, bool isEnemy, bool isNonDestructable, bool isPriority, bool shoots) {
        TestBuilding &building =
            shoots ? NewBuilding<OcBuildingTarget, OcBuildingAttack>(name) : NewBuilding<OcBuildingTarget>(name);
        building.view->isEnemy = isEnemy;
        building.Get<OcBuildingTarget>().isNonDestructable = isNonDestructable;
        building.Get<OcBuildingTarget>().isHeightPriorityTarget = isPriority;
        return Spawn(building);
    }
    // Has no target component, so it can show up only in the list of shooters.
    TestBuilding &Cannon(const std::string &name, bool isEnemy) {
        TestBuilding &building = NewBuilding<OcBuildingAttack>(name);
        building.view->isEnemy = isEnemy;
        return Spawn(building);
    }
    // This getter and the next one throw when the building lacks the component, so a Cannon has no
    // T and a plain wall has no A.
    static OcBuildingTarget *T(TestBuilding &b) { return &b.Get<OcBuildingTarget>(); }
    static OcBuildingAttack *A(TestBuilding &b) { return &b.Get<OcBuildingAttack>(); }
};

} // namespace

TEST_F(TargetBuildingProviderTest, SidesAndNonDestructibleTargetsAreFilteredOut) {
    auto &tower = Target("Tower", false, false, false, true);
    auto &wall = Target("Wall", false, true, false, false);
    auto &cannon = Cannon("Cannon", false);
    auto &enemyTower = Target("EnemyTower", true, false, false, true);
    auto &enemyKeep = Target("EnemyKeep", true, true, false, true);
    auto &enemyCannon = Cannon("EnemyCannon", true);

    // The wall drops out for being non-destructible and the cannon for having no target component,
    // which leaves the tower.
    EXPECT_THAT(targets.GetEnemyTarget(false), ElementsAre(T(tower)));
    EXPECT_THAT(targets.GetEnemyTarget(true), ElementsAre(T(enemyTower)));
    EXPECT_THAT(targets.GetBuildingsAttack(false), ElementsAre(A(tower), A(cannon)))
        << "a shooting building without a target is listed";
    EXPECT_THAT(targets.GetBuildingsAttack(true), ElementsAre(A(enemyTower), A(enemyCannon)))
        << "a non-destructible tower is not";
    (void)wall;
    (void)enemyKeep;
}

TEST_F(TargetBuildingProviderTest, NearestPriorityListsPriorityTargetsThenShootersTargetsWithDuplicates) {
    auto &keep = Target("Keep", true, false, true, false);
    auto &tower = Target("Tower", true, false, true, true);
    auto &plain = Target("Plain", true, false, false, false);
    auto &gate = Target("Gate", true, false, false, true);
    Target("Bastion", true, true, true, true); // never a target
    Cannon("Cannon", true);                    // shoots, but has no target
    Target("Own", false, false, true, true);

    // The tower is listed twice: once among the priority targets and again among the targets of
    // shooters. Keep enters only by the first way, Gate only by the second, and Plain by neither.
    EXPECT_THAT(targets.GetNearestPriorityBuildings(true), ElementsAre(T(keep), T(tower), T(tower), T(gate)));
    (void)plain;
}

TEST_F(TargetBuildingProviderTest, AFlaggedBuildingIsNoLongerATarget) {
    auto &tower = Target("Tower", true, false, true, true);
    auto &gate = Target("Gate", true, false, false, true);
    tower.Entity().isDestroyed(true);
    EXPECT_THAT(targets.GetEnemyTarget(true), ElementsAre(T(gate)));
    EXPECT_THAT(targets.GetBuildingsAttack(true), ElementsAre(A(gate)));
    EXPECT_THAT(targets.GetNearestPriorityBuildings(true), ElementsAre(T(gate)));
    // A building whose target record was removed is a plain shooter.
    gate.Entity().RemoveBuildingTarget();
    // Only the target record is gone. The attack component still lists the gate as a shooter, but
    // the priority query has no target left to take from it.
    EXPECT_THAT(targets.GetEnemyTarget(true), IsEmpty());
    EXPECT_THAT(targets.GetBuildingsAttack(true), ElementsAre(A(gate)));
    EXPECT_THAT(targets.GetNearestPriorityBuildings(true), IsEmpty());
}

TEST_F(TargetBuildingProviderTest, EachListIsRefilledByItsNextCallAndNearestPriorityRefillsAll) {
    auto &own = Target("Own", false, false, false, true);
    auto &enemy = Target("Enemy", true, false, false, true);
    // These three references are kept through the whole test, so later calls can be seen changing
    // what they refer to.
    const auto &targetList = targets.GetEnemyTarget(true);
    const auto &attackList = targets.GetBuildingsAttack(true);
    const auto &nearest = targets.GetNearestPriorityBuildings(true);
    ASSERT_THAT(targetList, ElementsAre(T(enemy)));

    EXPECT_EQ(&targets.GetEnemyTarget(false), &targetList);
    EXPECT_THAT(targetList, ElementsAre(T(own)));
    EXPECT_THAT(attackList, ElementsAre(A(enemy))) << "lists do not share a result buffer";

    // The result is dropped on purpose. The target list held the own building until now, and this
    // call must bring the enemy back into it.
    targets.GetNearestPriorityBuildings(true);
    EXPECT_THAT(targetList, ElementsAre(T(enemy)));
    EXPECT_THAT(attackList, ElementsAre(A(enemy)));
    EXPECT_THAT(nearest, ElementsAre(T(enemy)));
}
