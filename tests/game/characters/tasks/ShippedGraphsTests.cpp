/*
 * Plays the behaviour graphs of the content folder on test units, frame by frame. The first
 * fixture copies the graph files into the test's file set before a test body runs, and the second
 * adds helpers that place units on those graphs. A test sets the tuning in data, places units,
 * writes blackboard variables by name, steps the time, then reads back health, targets,
 * destinations or journal lines. Because variables are found by name, the first test checks that
 * the unit graphs declare the expected ones with the expected types. The journal is cleared right
 * before a counted stretch, so setup leaves no lines in the counts.
 */
#include "BehaviourTaskFixture.h"

#include "game/economy/bots/HarvesterTasks.h"

#include "engine/behaviour/BehaviourGraph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace task_test {
namespace {

// The shipped graphs, copied from the content folder, read through the game's registration.
class ShippedGraphs : public BehaviourTaskFixture {
protected:
    ShippedGraphs() {
        game::RegisterBotTasks(tasks); // as the program does, for the worker bots' graphs
        const std::filesystem::path root(CASTLE_CONTENT_DIR);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root / "Behaviours")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The path stays relative to the content root with forward slashes on each platform,
            // so it matches the literals in the tests: the file Enemy.json becomes
            // "Behaviours/Enemy.json".
            const std::string file = entry.path().lexically_relative(root).generic_string();
            files.Add(file, text.str());
            // Cuts the five characters of ".json", which the extension check above guarantees:
            // "Behaviours/Enemy.json" has 21 characters and keeps 16, "Behaviours/Enemy", the form
            // graph paths are compared in.
            shippedPaths.insert(file.substr(0, file.size() - 5));
        }
    }
    // Graph paths without extension. The load test uses them to pass over a graph in the file set
    // that did not come from the content folder.
    std::set<std::string> shippedPaths;
};

// Uses a test graph as the reference: each shipped state machine must declare every variable of
// it, except DamageTaken, under the same name and type.
TEST_F(ShippedGraphs, LoadWithoutAProblemAndDeclareTheUnitVariables) {
    // Opened before the loading, so that lines logged while the graphs are read are captured for
    // the check at the end.
    engine::LogCapture log;
    std::vector<const engine::BehaviourGraph *> loaded = graphs.LoadAll("Behaviours");
    EXPECT_TRUE(resourcesCache.Report().IsEmpty()) << resourcesCache.Report().ToString();
    std::set<std::string> units;
    // The variables the view and the factory write, with their types.
    files.Add("Behaviours/Reference.json", character_test::TestGraph(false));
    // Loaded after LoadAll has returned, so the reference is not in the list and is not compared
    // with itself.
    const engine::BehaviourGraph *reference = graphs.Load("Behaviours/Reference");
    ASSERT_NE(reference, nullptr);
    for (const engine::BehaviourGraph *graph : loaded) {
        // Graphs of other kinds still count for the load report and the log, but need not declare
        // the unit variables.
        if (graph->Kind() != engine::GraphKind::StateMachine || shippedPaths.count(graph->Path()) == 0)
            continue;
        units.insert(graph->Path());
        EXPECT_FALSE(graph->IsBroken()) << graph->Path();
        for (const engine::VariableDecl &wanted : reference->Variables()) {
            if (wanted.name == "DamageTaken")
                continue; // the test graph's own
            const engine::VariableDecl *found = nullptr;
            // Walks the whole list and keeps the last match; found stays null when no declaration
            // has the name.
            for (const engine::VariableDecl &declared : graph->Variables())
                found = declared.name == wanted.name ? &declared : found;
            // An ASSERT, since the next line dereferences found; the first missing variable ends
            // the test.
            ASSERT_NE(found, nullptr) << graph->Path() << " lacks \"" << wanted.name << "\"";
            EXPECT_EQ(found->typeName, wanted.typeName) << graph->Path() << " " << wanted.name;
        }
    }
    // Compares the whole set, so a state machine added to or removed from the folder fails here
    // until this list follows. It also proves that the loop above did not skip everything.
    EXPECT_EQ(units, (std::set<std::string>{"Behaviours/Enemy", "Behaviours/Leader", "Behaviours/Soldier",
                                            "Behaviours/TowerGuard"}));
    for (const engine::LogLine &line : log.Lines())
        ADD_FAILURE() << line.text;
}

class ShippedGraphRuns : public ShippedGraphs {
protected:
    // Set before a test creates its units. The health figures in the tests count from 100, such as
    // 70 after a hit of 30.
    ShippedGraphRuns() { data.maxHealth = 100.0f; }

    character_test::TestCharacterView &Soldier(const std::string &name, glm::vec3 position) {
        UnitOptions options;
        options.graph = "Behaviours/Soldier";
        return UnitAt(name, position, options);
    }
    // An enemy running the shipped graph on a travel level, a soldier in its idle aggro radius.
    character_test::TestCharacterView &EnemyFacing(glm::vec3 enemyAt, glm::vec3 soldierAt) {
        // Both callers place the soldier inside the idle radius of 5: one at a distance of 2, the
        // other at 4.
        sceneController.isTravelLevel = true;
        data.idleAgroDistance = 5.0f;
        data.battleAgroDistance = 6.0f;
        UnitOptions enemyOptions;
        enemyOptions.isEnemy = true;
        enemyOptions.graph = "Behaviours/Enemy";
        character_test::TestCharacterView &enemy = UnitAt("Enemy", enemyAt, enemyOptions);
        units.AddPlayer(UnitAt("Soldier", soldierAt));
        // The type is spelled out because the graph variable holds the interface pointer, while
        // &units alone has the type of the concrete registry.
        enemy.Blackboard()->Set<game::ICharactersController *>("CharactersController", &units);
        return enemy;
    }
    // Compares whole lines, so "SignalCharacterDeath" does not count a "SignalCharacterDeath self"
    // line.
    int Count(const std::string &line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
};

TEST_F(ShippedGraphRuns, AHitLowersTheHealthAndALethalOneKillsOnce) {
    character_test::TestCharacterView &soldier = Soldier("Soldier", glm::vec3(0.0f));
    Step();
    ASSERT_TRUE(soldier.GraphOwner()->IsRunning());
    ASSERT_FLOAT_EQ(soldier.Health.Value(), 100.0f);
    soldier.ApplyDamage(game::DamageData{30.0f, nullptr});
    Step();
    EXPECT_FLOAT_EQ(soldier.Health.Value(), 70.0f);
    EXPECT_FLOAT_EQ(soldier.Blackboard()->Get<float>("CurrentHealth"), 70.0f);

    time.SetTimeScale(1.0f);
    soldier.SetInvulnerabilityDamage();
    soldier.ApplyDamage(game::DamageData{30.0f, nullptr});
    Step();
    EXPECT_FLOAT_EQ(soldier.Health.Value(), 70.0f) << "an invulnerable unit keeps its health";
    // Lets the invulnerability run out; the lethal hits below would otherwise be held off and no
    // death would follow.
    StepSeconds(3.0);

    journal.clear();
    // Both hits arrive before the next frame and each exceeds the 70 health left, so a count of 1
    // shows that the second does not signal another death.
    soldier.ApplyDamage(game::DamageData{500.0f, nullptr});
    soldier.ApplyDamage(game::DamageData{500.0f, nullptr});
    StepSeconds(1.0);
    EXPECT_EQ(Count("SignalCharacterDeath"), 1);
    EXPECT_TRUE(soldier.Blackboard()->Get<bool>("IsDeath"));
}

TEST_F(ShippedGraphRuns, DeathSelfDiesAsASelfDeath) {
    character_test::TestCharacterView &soldier = Soldier("Soldier", glm::vec3(0.0f));
    Step();
    journal.clear();
    soldier.DeathSelf();
    StepSeconds(0.5);
    // A self death has its own journal line, so an ordinary death would leave this count at 0.
    EXPECT_EQ(Count("SignalCharacterDeath self"), 1);
    EXPECT_TRUE(soldier.IsDeath());
}

TEST_F(ShippedGraphRuns, HitsDoNotHoldBackTheStrikes) {
    data.attackSpeed = 1.0f;
    data.attackDistance = 3.0f;
    character_test::TestCharacterView &soldier = Soldier("Soldier", glm::vec3(0.0f));
    UnitOptions enemyOptions;
    enemyOptions.isEnemy = true;
    character_test::TestCharacterView &enemy = UnitAt("Enemy", glm::vec3(1.5f, 0.0f, 0.0f), enemyOptions);
    soldier.SetCanBattle(true);
    // The target is written straight to the blackboard, so this test does not depend on the aggro
    // search. The enemy stands 1.5 away, within the attack distance of 3.
    soldier.Blackboard()->Set<game::CharacterView *>("Target", &enemy);
    journal.clear();
    // 4 seconds of frames, hit every 0.4 s (at the first frame past each mark).
    double nextHit = 0.4;
    // 32 frames make the 4 seconds, so a frame is 0.125 s. The mark at 0.4 is first passed by
    // frame 4, at 0.5 s, as frame 3 is only at 0.375 s.
    for (int frame = 0; frame < 32; ++frame) {
        const double at = frame * static_cast<double>(kFrame);
        if (at >= nextHit) {
            soldier.ApplyDamage(game::DamageData{1.0f, nullptr});
            // Moves on from the mark and not from the frame that passed it, so rounding up to a
            // frame does not add up over the run.
            nextHit += 0.4;
        }
        Step();
    }
    EXPECT_EQ(Count("attack attack"), 4) << "one strike a second at AttackSpeed 1";
    EXPECT_LT(soldier.Health.Value(), 100.0f) << "the hits were taken";
}

TEST_F(ShippedGraphRuns, AnIdleEnemyTakesAggroAndStrikesOnATravelLevel) {
    data.attackDistance = 3.0f;
    character_test::TestCharacterView &enemy = EnemyFacing(glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f));
    game::CharacterView &soldier = *units.players.front();
    journal.clear();
    StepSeconds(2.0);
    EXPECT_EQ(enemy.Blackboard()->Get<game::CharacterView *>("Target"), &soldier);
    // Within 2 seconds the strikes fall at about 0 and 1 s; a third is not yet due.
    EXPECT_EQ(Count("attack attack"), 2) << "a strike at once, then one a second";
}

TEST_F(ShippedGraphRuns, AnEnemyTooFarFromItsBaseWalksHome) {
    data.maxDistanceFromBase = 3.0f;
    // The soldier starts 4 away, inside the idle radius of 5, so the enemy first takes it as its
    // target; the walk home must then win over a live target.
    character_test::TestCharacterView &enemy = EnemyFacing(glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(3.0f, 0.0f, 0.0f));
    game::CharacterView &soldier = *units.players.front();
    const glm::vec3 home = enemy.Blackboard()->Get<glm::vec3>("SpawnPointPosition");
    StepSeconds(0.5);
    ASSERT_EQ(enemy.Blackboard()->Get<game::CharacterView *>("Target"), &soldier);
    // 2.5 is 3.5 from the spawn at -1, past the limit of 3, though the soldier is now only 0.5
    // away.
    enemy.UnitTransform()->SetPosition(glm::vec3(2.5f, 0.0f, 0.0f)); // pulled 3.5 from home
    StepSeconds(0.25);
    const glm::vec3 destination = enemy.Agent()->Destination(); // on the mesh, a little above the ground
    EXPECT_NEAR(destination.x, home.x, 0.05f) << "it heads back to its spawn point";
    EXPECT_NEAR(destination.z, home.z, 0.05f);
}

// No enemy or building is placed, so the squad slot is the one destination this test offers.
TEST_F(ShippedGraphRuns, ASoldierInBattleWithNothingInReachWalksToItsSquadTarget) {
    sceneController.isTravelLevel = true;
    character_test::TestCharacterView &soldier = Soldier("Soldier", glm::vec3(0.0f));
    engine::SceneObject &slot = scenes->CreateObject("Slot");
    slot.GetTransform().SetPosition(glm::vec3(4.0f, 0.0f, 2.0f));
    soldier.Blackboard()->Set<engine::Transform *>("SquadTarget", &slot.GetTransform());
    soldier.SetCanBattle(true);
    StepSeconds(0.5);
    // An ASSERT, because the optional is dereferenced below.
    ASSERT_TRUE(soldier.lastDestination.has_value()) << "the soldier stood still";
    EXPECT_NEAR(soldier.lastDestination->x, 4.0f, 0.05f) << "the moving squad's slot leads it to the enemy";
    EXPECT_NEAR(soldier.lastDestination->z, 2.0f, 0.05f);
}

// A strike goes to the building target first, so a building within the aggro
// radius but out of reach would take the strikes meant for the enemy beside.
TEST_F(ShippedGraphRuns, ASoldierAimsAtABuildingOnlyWithinItsReach) {
    sceneController.isTravelLevel = true;
    data.attackSpeed = 1.0f;
    data.attackDistance = 2.0f;
    // The tower at 6 is inside this radius of 9 but beyond the attack distance of 2, while the
    // enemy at 1.5 is inside both.
    data.battleAgroDistance = 9.0f;
    character_test::TestCharacterView &soldier = Soldier("Soldier", glm::vec3(0.0f));
    soldier.Blackboard()->Set<game::ICharactersController *>("CharactersController", &units);
    UnitOptions enemyOptions;
    enemyOptions.isEnemy = true;
    character_test::TestCharacterView &enemy = UnitAt("Enemy", glm::vec3(1.5f, 0.0f, 0.0f), enemyOptions);
    enemy.SetCanBeAttacked(true);
    units.enemies.push_back(&enemy);
    game::OcBuildingTarget &tower = Building(glm::vec3(0.0f, 0.0f, 6.0f), 0.0f);
    units.nearestBuilding = &tower;
    soldier.SetCanBeAttacked(true);
    soldier.SetCanBattle(true);
    journal.clear();
    StepSeconds(2.5);
    EXPECT_EQ(soldier.Blackboard()->Get<game::CharacterView *>("Target"), &enemy);
    EXPECT_EQ(soldier.Blackboard()->Get<game::OcBuildingTarget *>("TargetBuilding"), nullptr);
    // At one strike a second, 2.5 seconds hold two or three strikes depending on when the first
    // one falls, hence a lower bound.
    EXPECT_GE(Count("attack attack"), 2) << "it strikes the enemy";

    // At 1.8 the tower is inside the attack distance of 2, so the same soldier must now take it as
    // its building target.
    tower.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 1.8f));
    StepSeconds(0.25);
    EXPECT_EQ(soldier.Blackboard()->Get<game::OcBuildingTarget *>("TargetBuilding"), &tower) << "now in reach";
}

// The registry's KillAllEnemies hits each enemy for its whole health.
TEST_F(ShippedGraphRuns, AHitOfTheWholeHealthKillsEveryEnemy) {
    sceneController.isTravelLevel = true;
    UnitOptions enemyOptions;
    enemyOptions.isEnemy = true;
    enemyOptions.graph = "Behaviours/Enemy";
    std::vector<character_test::TestCharacterView *> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(&UnitAt("Enemy" + std::to_string(i), glm::vec3(2.0f * i, 0.0f, 4.0f), enemyOptions));
        enemies.back()->Blackboard()->Set<game::ICharactersController *>("CharactersController", &units);
    }
    Step();
    journal.clear();
    for (character_test::TestCharacterView *enemy : enemies)
        enemy->ApplyDamage(game::DamageData{enemy->Health.Value(), nullptr});
    StepSeconds(0.5);
    // Three lines for three enemies, each of them checked as dead below, so nobody signals twice.
    EXPECT_EQ(Count("SignalCharacterDeath"), 3);
    for (character_test::TestCharacterView *enemy : enemies)
        EXPECT_TRUE(enemy->IsDeath());
}

TEST_F(ShippedGraphRuns, ATowerGuardStrikesOnlyWhatComesInRange) {
    sceneController.isTravelLevel = true;
    data.attackDistance = 4.0f;
    data.idleAgroDistance = 4.0f;
    // All three distances are equal, so whatever the guard notices is already within its strike
    // range and it has no need to approach.
    data.battleAgroDistance = 4.0f;
    UnitOptions guardOptions;
    guardOptions.isEnemy = true;
    guardOptions.graph = "Behaviours/TowerGuard";
    character_test::TestCharacterView &guard = UnitAt("Guard", glm::vec3(0.0f), guardOptions);
    guard.Blackboard()->Set<game::ICharactersController *>("CharactersController", &units);
    character_test::TestCharacterView &soldier = UnitAt("Soldier", glm::vec3(6.0f, 0.0f, 0.0f));
    units.AddPlayer(soldier);
    journal.clear();
    StepSeconds(1.5);
    EXPECT_EQ(Count("attack attack"), 0) << "out of range";
    // Exact equality is meant: the slightest step would fail it.
    EXPECT_EQ(guard.UnitTransform()->Position(), glm::vec3(0.0f)) << "a guard never walks";

    // Moves from 6 to 3, inside the range of 4; the journal is still empty here, so the later
    // count covers just the strikes after this move.
    soldier.UnitTransform()->SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    StepSeconds(2.0);
    EXPECT_EQ(guard.Blackboard()->Get<game::CharacterView *>("Target"), &soldier);
    EXPECT_EQ(Count("attack attack"), 2) << "a strike at once, then one a second";
    EXPECT_EQ(guard.UnitTransform()->Position(), glm::vec3(0.0f));
}

} // namespace
} // namespace task_test
