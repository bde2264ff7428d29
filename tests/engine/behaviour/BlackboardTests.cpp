/*
 * Checks the typed variables that a graph declares and its tasks read. The graph's JSON fixes each
 * variable's name and type; Set and Get must then name the same type, and a mismatch is logged and
 * leaves the value alone. References to scene objects, components and interfaces on components
 * turn empty when the object is destroyed. The later tests follow values through bound parameters
 * into running tasks, where Probe and Record log what they saw for Take to return.
 */
#include "BehaviourTestWorld.h"

#include "engine/kernel/Log.h"

using namespace engine;
using namespace behaviour_test;

namespace {

// Neither a component nor a scene object, so destroying things in the scene has no effect on a
// reference to it.
class Service {
public:
    int calls = 0;
};

// An interface that scene components implement.
class ITarget {
public:
    virtual ~ITarget() = default;
};
// Being both a component and an ITarget, it lets a variable of the interface type refer to
// something the scene can destroy.
class Dummy : public Component, public ITarget {};

class Blackboards : public BehaviourWorld {
protected:
    // The graph below uses these two names as variable types, so they have to be registered before
    // it is loaded; an unknown type name would break the graph.
    Blackboards() {
        tasks.Type<Service>("Service");
        tasks.Type<ITarget>("ITarget");
    }

    // The last four variables have no value and start empty. The three probes differ only in their
    // Target parameter: left out, given as null, or bound to a variable.
    GraphOwner &SpawnWithVariables() {
        return SpawnWith(R"({"graph": "BehaviourTree",
            "blackboard": [
                {"name": "CurrentHealth", "type": "float", "value": 12.5},
                {"name": "MaxStack", "type": "int", "value": 3},
                {"name": "Spawn", "type": "vector", "value": [1, 2, 3]},
                {"name": "Trigger", "type": "text", "value": "attack"},
                {"name": "Mood", "type": "Mood", "value": "Angry"},
                {"name": "Target", "type": "SceneObject"},
                {"name": "Healer", "type": "Health"},
                {"name": "Controller", "type": "Service"},
                {"name": "Aim", "type": "ITarget"}],
            "tree": {"node": "Sequence", "children": [
                {"node": "Condition", "task": "Probe", "params": {"Label": "missing"}},
                {"node": "Condition", "task": "Probe", "params": {"Label": "null", "Target": null}},
                {"node": "Condition", "task": "Probe", "params": {"Label": "bound", "Target": {"var": "Target"}}}]}})");
    }
};

TEST_F(Blackboards, DeclaredVariablesStartWithTheirValues) {
    Blackboard &blackboard = SpawnWithVariables().GetBlackboard();
    EXPECT_EQ(blackboard.Get<float>("CurrentHealth"), 12.5f);
    EXPECT_EQ(blackboard.Get<int>("MaxStack"), 3);
    EXPECT_EQ(blackboard.Get<glm::vec3>("Spawn"), glm::vec3(1, 2, 3));
    EXPECT_EQ(blackboard.Get<std::string>("Trigger"), "attack");
    EXPECT_EQ(blackboard.Get<Mood>("Mood"), Mood::Angry);
    EXPECT_EQ(blackboard.Get<SceneObject *>("Target"), nullptr);
    EXPECT_TRUE(blackboard.IsEmpty("Healer"));
    EXPECT_FALSE(blackboard.Declares("BotDurationSleep"));
}

// Three errors are expected in the end: the undeclared set, the mistyped set and the mistyped
// read. Reading with the wrong type is logged too, although it still returns a default.
TEST_F(Blackboards, UndeclaredOrMistypedSetsAreLoggedAndChangeNothing) {
    Blackboard &blackboard = SpawnWithVariables().GetBlackboard();
    size_t count = blackboard.Count();
    LogCapture log;
    EXPECT_FALSE(blackboard.Set("BotDurationSleep", 2.0f));
    EXPECT_TRUE(log.Contains("[Blackboard] Test: set of undeclared variable \"BotDurationSleep\""));
    EXPECT_FALSE(blackboard.Declares("BotDurationSleep"));
    EXPECT_EQ(blackboard.Count(), count);

    // There is no conversion between number types: 5 is refused where 5.0f would fit, and 12.5
    // stays in place.
    EXPECT_FALSE(blackboard.Set("CurrentHealth", 5)) << "an int into a float variable";
    EXPECT_TRUE(log.Contains("variable \"CurrentHealth\" is float"));
    EXPECT_EQ(blackboard.Get<float>("CurrentHealth"), 12.5f);
    EXPECT_EQ(blackboard.Get<int>("CurrentHealth"), 0) << "a mistyped read gives the default";
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(Blackboards, ReferencesReadEmptyOnceTheirObjectIsDestroyed) {
    GraphOwner &owner = SpawnWithVariables();
    Blackboard &blackboard = owner.GetBlackboard();
    SceneObject &enemy = scenes->CreateObject("Enemy");
    Health &enemyHealth = enemy.AddComponent<Health>();
    ITarget &aim = enemy.AddComponent<Dummy>();
    Service service;
    ASSERT_TRUE(blackboard.Set("Aim", &aim));
    EXPECT_EQ(blackboard.Get<ITarget *>("Aim"), &aim);
    // The type is spelled out because it has to match the declared one exactly.
    ASSERT_TRUE(blackboard.Set<SceneObject *>("Target", &enemy));
    ASSERT_TRUE(blackboard.Set("Healer", &enemyHealth));
    ASSERT_TRUE(blackboard.Set("Controller", &service));
    EXPECT_EQ(blackboard.Get<Health *>("Healer"), &enemyHealth);
    EXPECT_EQ(blackboard.Get<Service *>("Controller"), &service);
    EXPECT_FALSE(blackboard.Set<Transform *>("Healer", &enemy.GetTransform())) << "a transform is no Health";

    // From here on enemy, enemyHealth and aim are dangling references. The checks below go through
    // the blackboard, apart from which nothing may touch them.
    scenes->DestroyImmediate(enemy);
    EXPECT_EQ(blackboard.Get<SceneObject *>("Target"), nullptr);
    EXPECT_EQ(blackboard.Get<Health *>("Healer"), nullptr);
    EXPECT_EQ(blackboard.Get<ITarget *>("Aim"), nullptr) << "an interface of a scene component is held weakly too";
    EXPECT_TRUE(blackboard.IsEmpty("Target"));
    EXPECT_FALSE(blackboard.IsEmpty("Controller"));

    // A slot reused by a new object does not bring the old reference back.
    SceneObject &other = scenes->CreateObject("Other");
    other.AddComponent<Health>();
    EXPECT_EQ(blackboard.Get<SceneObject *>("Target"), nullptr);
}

// A parameter bound to a variable counts as set even when that variable is empty, so destroying
// the enemy changes "holds" to "empty" but never "set" to "missing". All three lines appear in
// each frame, which means the sequence gets past every probe.
TEST_F(Blackboards, MissingAndEmptyParametersDiffer) {
    GraphOwner &owner = SpawnWithVariables();
    SceneObject &enemy = scenes->CreateObject("Enemy");
    owner.GetBlackboard().Set<SceneObject *>("Target", &enemy);
    owner.Start();
    Frame();
    EXPECT_EQ(Take(), (Lines{"missing: missing, empty", "null: set, empty", "bound: set, holds"}));
    scenes->DestroyImmediate(enemy);
    Frame();
    EXPECT_EQ(Take(), (Lines{"missing: missing, empty", "null: set, empty", "bound: set, empty"}));
}

// Go is declared without a value, so the condition can pass only because of the Set made before
// Start. The second start of A shows that Restart does not put the declared values back.
TEST_F(Blackboards, ValuesSeededBeforeTheStartAreWhatTheGraphSees) {
    GraphOwner &owner = SpawnWith(R"({"graph": "BehaviourTree",
        "blackboard": [{"name": "Go", "type": "bool"}],
        "tree": {"node": "Sequence", "children": [
            {"node": "Condition", "task": "Flag", "params": {"Value": {"var": "Go"}}},
            {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}]}})");
    owner.GetBlackboard().Set("Go", true);
    owner.Start();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start#1"}));
    owner.Restart();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start#2"})) << "a restart keeps the blackboard";
}

} // namespace
