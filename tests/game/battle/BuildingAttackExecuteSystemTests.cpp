/*
 * Drives the tower attack system frame by frame and checks whom a tower shoots and when. Units are
 * placed in the player or enemy lists, Run advances the clock and executes the system, and the
 * attack setting writes each shot to the journal, where Shots picks it out. One frame lasts 0.125
 * s, which the timing checks depend on.
 */
#include "BattleTargetsFixture.h"

#include <gmock/gmock.h>

namespace battle_test {
namespace {

using ::testing::ElementsAre;

class BuildingAttackExecuteSystemTests : public BattleTargetsFixture {
protected:
    // A tower at the origin with a reach of 5 and a shot every second.
    game::BuildingView &Tower(bool withSettings = true) {
        return Building("Tower", {}, [&](engine::SceneObject &object) {
            auto &tower = object.AddComponent<game::OcBuildingAttack>();
            tower.attackDistance = 5.0f;
            tower.attackSpeed = 1.0f;
            tower.damage = 7.0f;
            // The setting object is what performs the shot, so leaving it out gives a tower that
            // has an attack record but nothing to fire with.
            if (withSettings)
                tower.attackSetting.Reset(std::make_unique<AttackJournal>(journal));
        });
    }
    // `count` frames, the system running in each.
    void Run(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the system runs, so each execution sees a fresh time step.
            Frame();
            towers.Execute();
        }
    }
    Journal Shots(size_t from) const {
        Journal shots;
        for (const std::string &line : Since(from))
            if (line.rfind("shoot", 0) == 0)
                shots.push_back(line);
        return shots;
    }

    game::BuildingAttackExecuteSystem towers{context, battleCharacters, time};
};

struct RangeCase {
    const char *name;
    std::vector<glm::vec3> units; // the player's units, in registry order, named U0, U1, ...
    Journal shots;
};
void PrintTo(const RangeCase &row, std::ostream *out) {
    *out << row.name;
}

class TowerRange : public BuildingAttackExecuteSystemTests, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TowerRange, ShootsTheNearestUnitWhenItIsWithinReachOnTheGround) {
    Tower();
    // List order matters, because of two equally distant units the earlier one is shot.
    for (size_t i = 0; i < GetParam().units.size(); ++i)
        battleCharacters.players.push_back(&Dummy("U" + std::to_string(i), GetParam().units[i]));
    const size_t start = journal.size();
    Run(1);
    EXPECT_EQ(Shots(start), GetParam().shots);
}

// Height counts when choosing the nearest unit but not when checking reach. At (3, 12, 4) the
// ground distance is 5, so it is hit. In the hiding case U0 is 5.5 away and U1 about 5.66, so U0
// is chosen, fails the reach of 5, and nobody is shot although U1 is only 4 away on the ground.
INSTANTIATE_TEST_SUITE_P(
    BuildingAttackExecuteSystem, TowerRange,
    ::testing::Values(RangeCase{"ExactlyAtReach", {{5, 0, 0}}, {"shoot U0 for 7"}},
                      RangeCase{"JustBeyondReach", {{5.01f, 0, 0}}, {}},
                      RangeCase{"HighAboveWithinReachOnTheGround", {{3, 12, 4}}, {"shoot U0 for 7"}},
                      RangeCase{"NearestOfSeveral", {{4, 0, 0}, {0, 0, 2}, {-3, 0, 0}}, {"shoot U1 for 7"}},
                      RangeCase{"TiesKeepTheEarlier", {{0, 0, 3}, {3, 0, 0}}, {"shoot U0 for 7"}},
                      // Nearer in space but beyond reach on the ground: the one within reach is not tried.
                      RangeCase{"NearerOutOfReachHidesOneInReach", {{5.5f, 0, 0}, {4, 4, 0}}, {}},
                      RangeCase{"NoUnits", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildingAttackExecuteSystemTests, AfterAnIdleSpellItFiresAtOnceThenEveryAttackSpeed) {
    game::BuildingView &tower = Tower();
    Run(24); // 3 s with nobody in reach: the timer keeps falling
    EXPECT_LT(EntityOf(tower).buildingAttack().AttackTimer, -2.5f);
    battleCharacters.players.push_back(&Dummy("Knight", {2, 0, 0}));
    const size_t start = journal.size();
    // However far below zero the timer has fallen, the tower fires once and does not make up for
    // the missed shots.
    Run(1);
    EXPECT_EQ(Shots(start).size(), 1u);
    Run(7); // 0.875 s: not yet
    EXPECT_EQ(Shots(start).size(), 1u);
    Run(1); // 1 s after the first shot
    EXPECT_EQ(Shots(start).size(), 2u);
    // Sixteen frames are 2 s, which adds two shots to the two already fired.
    Run(16);
    EXPECT_EQ(Shots(start).size(), 4u);
}

TEST_F(BuildingAttackExecuteSystemTests, ATowerWithoutSettingsKeepsItsRecordAndIsSkipped) {
    game::BuildingView &tower = Tower(false);
    battleCharacters.players.push_back(&Dummy("Knight", {1, 0, 0}));
    Run(3);
    EXPECT_TRUE(EntityOf(tower).hasBuildingAttack());
    EXPECT_TRUE(Shots(0).empty());
}

TEST_F(BuildingAttackExecuteSystemTests, AnEnemyTowerShootsPlayersAndAPlayerTowerShootsEnemies) {
    Tower();
    // The orc is nearer, at 1 against 3, so a shot at the knight shows that the choice is made
    // among the players only.
    battleCharacters.enemies.push_back(&Dummy("Orc", {1, 0, 0}));
    battleCharacters.players.push_back(&Dummy("Knight", {3, 0, 0}));
    Run(1);
    EXPECT_THAT(Shots(0), ElementsAre("shoot Knight for 7"));
}

} // namespace
} // namespace battle_test
