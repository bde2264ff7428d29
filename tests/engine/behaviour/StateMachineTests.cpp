/*
 * Drives state-machine graphs through whole frames and compares the ordered lines their tasks
 * record with the transitions expected. One group of tests uses the Life sample from content, the
 * others small graphs written inline as JSON. A test sends events or sets blackboard values, steps
 * a frame so the graph can react, then takes the recorded lines. Taking them empties the record,
 * so each check sees just what happened since the previous one.
 */
#include "BehaviourTestWorld.h"

#include "engine/kernel/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using namespace behaviour_test;

namespace {

// A unit's life (content/Behaviours/Life.json): damage lowers the health
// through the graph, which calls SetHealth and, once the health is gone,
// marks the death and calls Death. Its Alive state runs the Patrol sub-tree.
std::string ReadSample(const std::string &name) {
    // A file that cannot be opened gives an empty string here, not an error, so a wrong path is
    // not reported at this point.
    std::ifstream in(std::filesystem::path(CASTLE_TEST_SOURCE_DIR) / "content" / "Behaviours" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StateMachine : public BehaviourWorld {
protected:
    // Both graphs must be among the in-memory files before SpawnLife is called, because Life needs
    // Patrol for its Alive state.
    StateMachine() {
        files.Add("Behaviours/Life.json", ReadSample("Life.json"));
        files.Add("Behaviours/Patrol.json", ReadSample("Patrol.json"));
    }
    GraphOwner &SpawnLife() { return Spawn("Behaviours/Life"); }
};

TEST_F(StateMachine, ADamageEventLowersTheBoundHealth) {
    GraphOwner &owner = SpawnLife();
    ASSERT_TRUE(owner.Start());
    Frame();
    EXPECT_EQ(Take(), (Lines{"Patrol.start#1", "Patrol.update"}));

    // The blackboard still reads the starting 30 after the send, and 30 - 10 = 20 only after the
    // next frame. The Health component must show the same 20, which proves the binding and not
    // just the variable.
    owner.SendEvent("Damage", 10.0f);
    EXPECT_EQ(owner.GetBlackboard().Get<float>("CurrentHealth"), 30.0f) << "events wait for the next tick";
    Frame();
    EXPECT_EQ(owner.GetBlackboard().Get<float>("CurrentHealth"), 20.0f);
    EXPECT_EQ(owner.GameObject().GetComponent<Health>()->shown, 20.0f);
    EXPECT_EQ(Take(), (Lines{"Patrol.stop", "SetHealth 20", "Patrol.start#2", "Patrol.update"}))
        << "the any-state transition leaves Alive, Hurt finishes and its plain transition returns";
}

TEST_F(StateMachine, EveryEventOfAFrameCountsAndTheDeadTakeNoMore) {
    GraphOwner &owner = SpawnLife();
    owner.Start();
    Frame();
    // Discards the lines of the start, so the next check begins with the damage.
    Take();
    owner.SendEvent("Damage", 10.0f);
    // Both hits land in one frame and are handled in the order sent: 30 - 10 = 20, then 20 - 25 =
    // -5. Patrol stops once, since Alive is left once, and does not start again because the unit
    // is dead.
    owner.SendEvent("Damage", 25.0f);
    Frame();
    EXPECT_EQ(Take(), (Lines{"Patrol.stop", "SetHealth 20", "SetHealth -5", "Death"}));
    EXPECT_TRUE(owner.GetBlackboard().Get<bool>("IsDeath"));

    owner.SendEvent("Damage", 10.0f);
    Frame();
    EXPECT_TRUE(Take().empty()) << "the any-state transition's condition keeps a dead unit dead";
    EXPECT_EQ(owner.GameObject().GetComponent<Health>()->deaths, 1);
}

TEST_F(StateMachine, EventsAreDroppedWhileStoppedAndOnRestart) {
    GraphOwner &owner = SpawnLife();
    // Two events must vanish: this one, sent before Start, and the one still waiting when Restart
    // is called. If either survived, the health would read 20 instead of 30.
    owner.SendEvent("Damage", 10.0f);
    owner.Start();
    Frame();
    owner.SendEvent("Damage", 10.0f);
    owner.Restart();
    Frame();
    EXPECT_EQ(owner.GetBlackboard().Get<float>("CurrentHealth"), 30.0f);
    EXPECT_EQ(Take(), (Lines{"Patrol.start#1", "Patrol.update", "Patrol.stop", "Patrol.start#2", "Patrol.update"}))
        << "restart enters the start state again";
}

TEST_F(StateMachine, AnEventValueOfAnotherTypeIsLoggedAndNotStored) {
    GraphOwner &owner = SpawnLife();
    owner.Start();
    Frame();
    LogCapture log;
    // The literal 10 is an int while DamageTaken is a float, and no conversion takes place. The
    // capture is opened before the send so that it covers both the send and the frame that handles
    // the event.
    owner.SendEvent("Damage", 10);
    Frame();
    EXPECT_TRUE(log.Contains("event \"Damage\" carries another type than variable \"DamageTaken\" (float)"));
    EXPECT_EQ(owner.GetBlackboard().Get<float>("CurrentHealth"), 30.0f);
}

// Idle can re-enter itself on Poke. Alert finishes after one update and has no transition of its
// own, so only the any-state list leads out of it. Chasing is reached by a blackboard flag, not by
// an event.
const char *kAlarm = R"({
    "graph": "StateMachine",
    "blackboard": [{"name": "Chase", "type": "bool"}],
    "states": [
        {"name": "Idle", "actions": [{"task": "Record", "params": {"Label": "Idle"}}],
         "transitions": [{"to": "Idle", "event": "Poke"}]},
        {"name": "Alert", "actions": [{"task": "Record", "params": {"Label": "Alert", "EndAfter": 1}}]},
        {"name": "Chasing", "actions": [{"task": "Record", "params": {"Label": "Chase"}}]}],
    "anyState": [
        {"to": "Alert", "event": "Alarm"},
        {"to": "Chasing", "conditions": [{"task": "Flag", "params": {"Value": {"var": "Chase"}}}]}]
})";

TEST_F(StateMachine, TransitionsOnEventsAndConditions) {
    GraphOwner &owner = SpawnWith(kAlarm);
    owner.Start();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Idle.start#1", "Idle.update"})) << "the first state listed is the start";

    owner.SendEvent("Unheard");
    owner.SendEvent("Poke");
    Frame();
    EXPECT_EQ(Take(), (Lines{"Idle.stop", "Idle.start#2", "Idle.update"}))
        << "an event nobody waits for changes nothing; a state's own event transition may re-enter it";

    owner.SendEvent("Alarm");
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Idle.stop", "Alert.start#1", "Alert.update"}))
        << "the any-state transition fires on its event; a finished state without transitions stays";

    // The flag stays true for both frames, so a re-entry would show as a second Chase.start. Alert
    // had already finished, so leaving it records no stop.
    owner.GetBlackboard().Set("Chase", true);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Chase.start#1", "Chase.update", "Chase.update"}))
        << "an any-state transition on conditions does not re-enter the state it leads to";
}

TEST_F(StateMachine, AnOperationThatStopsTheGraphEndsTheTickThere) {
    // Registered before the graph is spawned, as the graph names the operation. It stops its own
    // graph from inside a running action, the case where the rest of the tick has to be abandoned.
    tasks.Operation<Health>("Retire", [](Health &health) {
        Note("Retire");
        health.GameObject().GetComponent<GraphOwner>()->Stop();
    });
    GraphOwner &owner = SpawnWith(R"({"graph": "StateMachine", "states": [
        {"name": "Retiring", "actions": [
            {"task": "CallOperation", "params": {"operation": "Retire"}},
            {"task": "Record", "params": {"Label": "After"}}]}]})");
    owner.Start();
    Frame();
    // The second frame shows that a stopped graph is not ticked again: Retire is recorded once,
    // not twice.
    Frame();
    EXPECT_EQ(Take(), (Lines{"Retire"})) << "nothing after the stop runs";
    EXPECT_FALSE(owner.IsRunning());
    owner.Restart();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Retire"})) << "a restart enters the start state again";
}

} // namespace
