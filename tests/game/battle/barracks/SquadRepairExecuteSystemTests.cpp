#include "../BattleTargetsFixture.h"

#include "game/battle/barracks/SquadRepairExecuteSystem.h"

#include <gmock/gmock.h>

namespace battle_test {
namespace {

// A timer made after a frame's tween update starts counting with the next one.
constexpr double kSlack = 0.2;

class SquadRepairExecuteSystemTests : public BattleTargetsFixture {
protected:
    // A repair building guarding `count` plain guards G0.. under its squad
    // object, with the default 5 s and 2 s and, when asked, a spawn point.
    void Barracks(int count, bool withSpawnPoint = true) {
        building = &Building("Barracks", {}, [&](engine::SceneObject &object) {
            engine::SceneObject &squadObject = Child(object, "Squad");
            for (int i = 0; i < count; ++i) {
                engine::SceneObject &guard = Child(squadObject, "G" + std::to_string(i));
                guard.GetTransform().SetPosition({static_cast<float>(i), 0, 5});
                guards.push_back(&guard.AddComponent<game::CharacterView>());
            }
            repair = &object.AddComponent<game::OcSquadRepair>();
            repair->squad = &squadObject.AddComponent<game::Squad>();
            if (withSpawnPoint) {
                engine::SceneObject &point = Child(object, "SpawnPoint");
                point.GetTransform().SetPosition({0, 0, -3});
                repair->spawnPoint = &point.GetTransform();
                repair->vfxSpawnCharacter = &EffectTemplate("SpawnFx");
            }
        });
        repair->Squad()->AssignChild(); // as the level's objects come up active
    }
    void Die(int index) {
        Obj(*guards[index]).SetActive(false);
        guards[index]->GetTransform().SetPosition({10, 0, 10}); // where he fell
    }
    // Frames of the runner: the systems, then the clean-up, on unscaled tweens.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            Frame();
            engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime());
            repairs.Execute();
            repairs.Cleanup();
        }
    }
    // The second of each revival, from the journal's respawn lines.
    std::vector<std::string> Respawns() const {
        std::vector<std::string> lines;
        for (const std::string &line : journal)
            if (line.rfind("respawn", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Seconds until `guard` is active again, at most `limit`.
    double UntilBack(int guard, double limit = 20.0) {
        double waited = 0.0;
        while (!Obj(*guards[guard]).ActiveSelf() && waited < limit) {
            Run(kFrame);
            waited += kFrame;
        }
        return waited;
    }

    game::BuildingView *building = nullptr;
    game::OcSquadRepair *repair = nullptr;
    std::vector<game::CharacterView *> guards;
    game::SquadRepairExecuteSystem repairs{context, bus, battleCharacters, *pools, engine::TweenRunner::Main()};
};

TEST_F(SquadRepairExecuteSystemTests, OneGuardOfFourIsBackSevenSecondsLaterAtTheSpawnPoint) {
    Barracks(4);
    Run(1.0);
    Die(2);
    const size_t start = journal.size();
    EXPECT_NEAR(UntilBack(2), 7.0, kSlack);
    EXPECT_EQ(Respawns(), std::vector<std::string>{"respawn G2 battle"});
    EXPECT_NEAR(glm::distance(guards[2]->GetTransform().Position(), glm::vec3(0, 0, -3)), 0.0f, 1e-4f);
    EXPECT_THAT(Since(start), ::testing::Contains("SignalPlaySoundFx"));
    EXPECT_EQ(pools->PoolRoot()->ChildCount(), 1); // the spawn effect
    EXPECT_FALSE(repair->IsInProductionProcess);
}

TEST_F(SquadRepairExecuteSystemTests, ThreeDeadComeBackAtTwoFourAndElevenSeconds) {
    Barracks(4);
    Run(0.5);
    Die(0);
    Die(1);
    Die(3);
    EXPECT_NEAR(UntilBack(0), 2.0, kSlack);
    EXPECT_NEAR(UntilBack(1), 2.0, kSlack);
    EXPECT_NEAR(UntilBack(3), 7.0, kSlack);
}

TEST_F(SquadRepairExecuteSystemTests, ADeathWhileARevivalIsPendingWaitsItsTurn) {
    Barracks(4);
    Run(0.5);
    Die(0);
    Run(3.0); // the start delay of the only missing guard runs
    Die(1);
    EXPECT_NEAR(UntilBack(0), 4.0, kSlack); // unchanged by the second death
    EXPECT_FALSE(Obj(*guards[1]).ActiveSelf());
    EXPECT_NEAR(UntilBack(1), 7.0, kSlack);
}

TEST_F(SquadRepairExecuteSystemTests, DestroyingTheBuildingWithARevivalPendingKillsItsTimer) {
    Barracks(2);
    Run(0.5);
    Die(0);
    Run(1.0);
    ASSERT_TRUE(repair->IsInProductionProcess);
    EntityOf(*building).isDestroyed(true);
    Run(10.0);
    EXPECT_TRUE(Respawns().empty());
    EXPECT_FALSE(repair->StartDelayTween.has_value());
    EXPECT_FALSE(repair->StartProductionTween.has_value());
}

TEST_F(SquadRepairExecuteSystemTests, WithoutASpawnPointTheGuardReturnsWhereHeFell) {
    Barracks(2, false);
    Run(0.5);
    Die(1);
    EXPECT_NEAR(UntilBack(1), 7.0, kSlack);
    EXPECT_EQ(guards[1]->GetTransform().Position(), glm::vec3(10, 0, 10));
    EXPECT_EQ(pools->PoolRoot()->ChildCount(), 0);
}

TEST_F(SquadRepairExecuteSystemTests, TheRepairGoesOnAtATimeScaleOfZero) {
    Barracks(2);
    Run(0.5);
    time.SetTimeScale(0.0f);
    Die(0);
    EXPECT_NEAR(UntilBack(0), 7.0, kSlack);
}

TEST_F(SquadRepairExecuteSystemTests, ASquadWithDestroyedMembersStartsNothing) {
    Barracks(3);
    Run(0.5);
    scenes->Destroy(Obj(*guards[2]));
    Run(0.5);
    EXPECT_FALSE(repair->IsInProductionProcess);
    Run(10.0);
    EXPECT_TRUE(Respawns().empty());
    // A guard who can be revived is still taken care of.
    Die(0);
    EXPECT_LT(UntilBack(0), 8.0);
}

} // namespace
} // namespace battle_test
