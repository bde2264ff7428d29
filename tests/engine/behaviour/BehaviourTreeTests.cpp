/*
 * Runs small behaviour trees written as JSON and checks the exact order of the steps their tasks
 * log. A test spawns an owner with a tree, starts it, advances it with Frame and compares the
 * lines Take hands back. Take returns what was logged since the previous call, so an expectation
 * covers just the frames in between, and the number in "Long.start#2" counts the starts of that
 * task. The single tests disturb a tree with changed variables, stops, restarts or a lost agent,
 * while the table further down compares node results one frame at a time.
 */
#include "BehaviourTestWorld.h"

#include "engine/kernel/Log.h"

using namespace engine;
using namespace behaviour_test;

namespace {

// Both arguments are pasted in as raw JSON text without escaping, so each must be a complete JSON
// value. The default "[]" declares no variables.
std::string Tree(const std::string &root, const std::string &blackboard = "[]") {
    return R"({"graph": "BehaviourTree", "blackboard": )" + blackboard + R"(, "tree": )" + root + "}";
}

const char *kGoBlackboard = R"([{"name": "Go", "type": "bool", "value": true}])";

class BehaviourTree : public BehaviourWorld {};

// The selector looks at its children from the top again on each tick, even while a lower one is
// running. That is why flipping Go is enough to move control in either direction.
TEST_F(BehaviourTree, SelectorSwitchesWhenAConditionFlipsMidRunAndBack) {
    GraphOwner &owner = SpawnWith(Tree(R"(
        {"node": "Selector", "children": [
            {"node": "Sequence", "children": [
                {"node": "Condition", "task": "Flag", "params": {"Value": {"var": "Go"}}},
                {"node": "Action", "task": "Record", "params": {"Label": "Long"}}]},
            {"node": "Action", "task": "Record", "params": {"Label": "Fallback"}}]})",
                                       kGoBlackboard));
    ASSERT_TRUE(owner.Start());
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Long.start#1", "Long.update", "Long.update"}));

    // The failed condition ends the sequence, so Long is stopped first and Fallback starts within
    // the same tick; no frame is lost between them.
    owner.GetBlackboard().Set("Go", false);
    Frame();
    EXPECT_EQ(Take(), (Lines{"Long.stop", "Fallback.start#1", "Fallback.update"}))
        << "the sequence re-checks its condition while its action runs";

    // The order is reversed on the way back: the higher branch starts and updates before the
    // selector stops the child it leaves. Long shows start #2 because the same task object runs
    // again.
    owner.GetBlackboard().Set("Go", true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"Long.start#2", "Long.update", "Fallback.stop"}))
        << "the higher branch pre-empts the running fallback";
}

// An action may be ended by outside code while no tick is running. The result has to wait in the
// node until the tree next asks for it.
TEST_F(BehaviourTree, AnActionEndedBetweenTicksSucceedsAtTheNextTickWithoutStartingAgain) {
    GraphOwner &owner = SpawnWith(Tree(R"(
        {"node": "Sequence", "children": [
            {"node": "Action", "task": "Latch"},
            {"node": "Action", "task": "Record", "params": {"Label": "Next"}}]})"));
    ASSERT_TRUE(owner.Start());
    Frame();
    EXPECT_EQ(Take(), (Lines{"Latch.start", "Latch.update"}));
    ASSERT_NE(LatchAction::Last(), nullptr);
    // The next tick takes this as success, so Latch logs neither a start nor an update and Next
    // begins in that same tick. The frame after that logs Next alone, which shows that the
    // sequence does not go back to the finished Latch.
    LatchAction::Last()->Finish();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Next.start#1", "Next.update"})) << "the end is kept, the sequence goes on";
    Frame();
    EXPECT_EQ(Take(), (Lines{"Next.update"}));
}

// The log is read once after three frames, so the single update proves that the two frames
// following the stop did nothing.
TEST_F(BehaviourTree, StopHaltsUpdatesAndCallsTheStopStep) {
    GraphOwner &owner = SpawnWith(Tree(R"({"node": "Action", "task": "Record", "params": {"Label": "Long"}})"));
    owner.Start();
    Frame();
    owner.Stop();
    EXPECT_FALSE(owner.IsRunning());
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Long.start#1", "Long.update", "Long.stop"}));
    owner.Stop();
    EXPECT_TRUE(Take().empty()) << "a second stop has nothing to stop";
}

// First has EndAfter 1, so it ends in its first update and Long starts in the same tick.
TEST_F(BehaviourTree, RestartRunsFromTheStartNodeAndTaskFieldsPersist) {
    GraphOwner &owner = SpawnWith(Tree(R"(
        {"node": "Sequence", "children": [
            {"node": "Action", "task": "Record", "params": {"Label": "First", "EndAfter": 1}},
            {"node": "Action", "task": "Record", "params": {"Label": "Long"}}]})"));
    owner.Start();
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"First.start#1", "First.update", "Long.start#1", "Long.update", "Long.update"}));
    // The running Long gets its stop step before First starts over. Both counters go on to #2
    // instead of returning to #1, so a task must reset in its start step whatever should not carry
    // over.
    owner.Restart();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Long.stop", "First.start#2", "First.update", "Long.start#2", "Long.update"}));
}

// The owner is stopped while its own tree is being ticked. The action still gets its stop step,
// but no update, and the sequence must not move on to After. The second frame adds nothing, as the
// owner is no longer running.
TEST_F(BehaviourTree, StopFromInsideAStepUnwindsTheTick) {
    GraphOwner &owner = SpawnWith(Tree(R"(
        {"node": "Sequence", "children": [
            {"node": "Action", "task": "StopOwner"},
            {"node": "Action", "task": "Record", "params": {"Label": "After"}}]})"));
    owner.Start();
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"StopOwner.start", "StopOwner.stop"}))
        << "no step runs after the stop, and the stopped action gets its stop step once the tick unwinds";
    EXPECT_FALSE(owner.IsRunning());
}

// The condition is checked on each tick and not just on entry. Frame one starts Long, frame two
// stops it without another update, and frame three stays silent because the condition is still
// false.
TEST_F(BehaviourTree, ConditionalDecoratorStopsItsChildWhenTheConditionTurnsFalse) {
    GraphOwner &owner = SpawnWith(Tree(R"(
        {"node": "Conditional", "condition": {"task": "Flag", "params": {"Value": {"var": "Go"}}},
         "child": {"node": "Action", "task": "Record", "params": {"Label": "Long"}}})",
                                       kGoBlackboard));
    owner.Start();
    Frame();
    owner.GetBlackboard().Set("Go", false);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Long.start#1", "Long.update", "Long.stop"}));
}

// Here the agent disappears while the tree is running. The task then counts as failed, which lets
// the selector fall through to Fallback instead of ending the tree.
TEST_F(BehaviourTree, AnActionWhoseAgentIsGoneFailsAndLogsOnce) {
    GraphOwner &owner = SpawnWith(Tree(R"(
        {"node": "Selector", "children": [
            {"node": "Action", "task": "Pulse"},
            {"node": "Action", "task": "Record", "params": {"Label": "Fallback"}}]})"));
    owner.Start();
    Frame();
    auto *health = owner.GameObject().GetComponent<Health>();
    EXPECT_EQ(health->shown, 0.0f);
    // Created after the first frame, so the count below covers just the two frames without the
    // component. Those two ticks together must give one error, not one each.
    LogCapture log;
    // The health pointer must not be used after this line.
    owner.GameObject().RemoveComponent(*health);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Pulse.update", "Fallback.start#1", "Fallback.update", "Fallback.update"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("the agent of task \"Pulse\" is gone"));
}

// In contrast to an agent lost mid-run, one that is absent from the beginning makes Start refuse.
// The message names the object, the task, the graph and the needed component, so the content can
// be corrected from the log alone.
TEST_F(BehaviourTree, AnOwnerWithoutItsTasksAgentDoesNotStart) {
    files.Add("Behaviours/Pulse.json", Tree(R"({"node": "Action", "task": "Pulse"})"));
    // The false leaves the unit without the Health that Pulse needs.
    GraphOwner &owner = Spawn("Behaviours/Pulse", false);
    LogCapture log;
    EXPECT_FALSE(owner.Start());
    EXPECT_FALSE(owner.IsRunning());
    EXPECT_TRUE(log.Contains("[GraphOwner] Unit: task \"Pulse\" of graph \"Behaviours/Pulse\" needs a Health"));
}

// Node outcomes, frame by frame (each frame 0.1 s).
struct NodeCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold letters,
    // digits and underscores only.
    const char *name;
    const char *root;
    // One entry per frame, holding the lines that frame must log. An empty entry is a check too:
    // it demands a silent frame.
    std::vector<Lines> frames;
};

// GoogleTest finds this by argument type and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const NodeCase &row, std::ostream *out) {
    *out << row.name;
}

class NodeOutcomes : public BehaviourWorld, public ::testing::WithParamInterface<NodeCase> {};

// GoogleTest builds a new fixture for each row, so start counters begin at #1 and no row depends
// on another.
TEST_P(NodeOutcomes, RunFrameByFrame) {
    const NodeCase &row = GetParam();
    // Every row gets these two variables, whether its tree reads them or not. Delay is 0.25 so
    // that it falls between two 0.1 s frames.
    GraphOwner &owner = SpawnWith(Tree(row.root, R"([{"name": "Delay", "type": "float", "value": 0.25},
                                                     {"name": "Mood", "type": "Mood", "value": "Angry"}])"));
    ASSERT_TRUE(owner.Start());
    // Taking the log inside the loop ties each line to its frame. A mismatch does not end the
    // loop, so one early difference can make later frames fail as well; look at the first one
    // reported.
    for (size_t i = 0; i < row.frames.size(); ++i) {
        Frame();
        EXPECT_EQ(Take(), row.frames[i]) << row.name << ", frame " << i + 1;
    }
}

// A root that ends is run again on the next tick, hence the #2 starts. With FirstFailure,
// FailAfter fails in frame two, so Long is stopped before it can update, and frame three starts
// both afresh. The wait begins in frame one and has lasted 0.1, 0.2 and 0.3 s in frames two to
// four; 0.3 is the first value past 0.25, so A starts in frame four and frame five waits again.
// SetVariable makes Delay 1.25, then 2.25, so the comparison with 2 first holds in frame two.
INSTANTIATE_TEST_SUITE_P(
    BehaviourTree, NodeOutcomes,
    ::testing::Values(
        NodeCase{"StartStepEndingAtOnceSkipsTheUpdate",
                 R"({"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}})",
                 {{"A.start#1"}, {"A.start#2"}}},
        NodeCase{"NoStartStepUpdatesFromTheFirstTick",
                 R"({"node": "Action", "task": "FailAfter", "params": {"Ticks": 2}})",
                 {{"FailAfter.update"}, {"FailAfter.update"}, {"FailAfter.update"}}},
        NodeCase{"ParallelEndsOnFirstFailure",
                 R"({"node": "Parallel", "policy": "FirstFailure", "children": [
                        {"node": "Action", "task": "FailAfter", "params": {"Ticks": 2}},
                        {"node": "Action", "task": "Record", "params": {"Label": "Long"}}]})",
                 {{"FailAfter.update", "Long.start#1", "Long.update"},
                  {"FailAfter.update", "Long.stop"},
                  {"FailAfter.update", "Long.start#2", "Long.update"}}},
        NodeCase{"ParallelEndsOnFirstSuccess",
                 R"({"node": "Parallel", "policy": "FirstSuccess", "children": [
                        {"node": "Action", "task": "Record", "params": {"Label": "Long"}},
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 2}}]})",
                 {{"Long.start#1", "Long.update", "A.start#1", "A.update"}, {"Long.update", "A.update", "Long.stop"}}},
        NodeCase{"ParallelNeverEndsAndRerunsEndedChildren",
                 R"({"node": "Parallel", "policy": "Never", "children": [
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 1}},
                        {"node": "Action", "task": "Record", "params": {"Label": "Long"}}]})",
                 {{"A.start#1", "A.update", "Long.start#1", "Long.update"}, {"A.start#2", "A.update", "Long.update"}}},
        NodeCase{"RepeatRunsItsChildCountTimesOnePerTick",
                 R"({"node": "Sequence", "children": [
                        {"node": "Repeat", "count": 2,
                         "child": {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}},
                        {"node": "Action", "task": "Record", "params": {"Label": "Long"}}]})",
                 {{"A.start#1"}, {"A.start#2", "Long.start#1", "Long.update"}, {"Long.update"}}},
        NodeCase{"RepeatForeverNeverEnds",
                 R"({"node": "Sequence", "children": [
                        {"node": "Repeat", "forever": true,
                         "child": {"node": "Action", "task": "FailAfter", "params": {"Ticks": 1}}},
                        {"node": "Action", "task": "Record", "params": {"Label": "Never"}}]})",
                 {{"FailAfter.update"}, {"FailAfter.update"}}},
        NodeCase{"InverterTurnsFailureIntoSuccess",
                 R"({"node": "Sequence", "children": [
                        {"node": "Inverter", "child": {"node": "Condition", "task": "Flag", "params": {"Value": false}}},
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}]})",
                 {{"A.start#1"}}},
        NodeCase{"InvertedConditionLeaf",
                 R"({"node": "Selector", "children": [
                        {"node": "Condition", "task": "Flag", "params": {"Value": true}, "invert": true},
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}]})",
                 {{"A.start#1"}}},
        NodeCase{"WaitReadsItsSecondsFromAVariable",
                 R"({"node": "Sequence", "children": [
                        {"node": "Wait", "seconds": {"var": "Delay"}},
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}]})",
                 {{}, {}, {}, {"A.start#1"}, {}}},
        NodeCase{"SetAndCompareVariable",
                 R"({"node": "Sequence", "children": [
                        {"node": "Action", "task": "SetVariable",
                         "params": {"variable": "Delay", "operation": "Add", "value": 1}},
                        {"node": "Condition", "task": "CompareVariable",
                         "params": {"variable": "Delay", "compare": ">", "value": 2}},
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}]})",
                 {{}, {"A.start#1"}, {"A.start#2"}}},
        NodeCase{"CompareAnEnumByName",
                 R"({"node": "Sequence", "children": [
                        {"node": "Condition", "task": "CompareVariable",
                         "params": {"variable": "Mood", "value": "Angry"}},
                        {"node": "Action", "task": "Record", "params": {"Label": "A", "EndAfter": 0}}]})",
                 {{"A.start#1"}}},
        NodeCase{"OperationsTakeArgumentsAndMayFail",
                 R"({"node": "Selector", "children": [
                        {"node": "Action", "task": "CallOperation", "params": {"operation": "Refuse"}},
                        {"node": "Action", "task": "CallOperation",
                         "params": {"operation": "Trigger", "args": ["attack", {"var": "Mood"}]}}]})",
                 {{"Trigger attack angrily"}}}),
    [](const ::testing::TestParamInfo<NodeCase> &info) { return std::string(info.param.name); });

// Parent declares no variables itself, so ChildGo can only come from the child graph.
TEST_F(BehaviourTree, SubTreesShareTheBlackboardAndEachOwnerHasItsOwnTasks) {
    files.Add("Behaviours/Child.json", Tree(R"(
        {"node": "Sequence", "children": [
            {"node": "Condition", "task": "Flag", "params": {"Value": {"var": "ChildGo"}}},
            {"node": "Action", "task": "Record", "params": {"Label": "Child", "EndAfter": 0}}]})",
                                            R"([{"name": "ChildGo", "type": "bool", "value": true}])"));
    files.Add("Behaviours/Parent.json", Tree(R"({"node": "SubTree", "tree": "Behaviours/Child"})"));
    GraphOwner &first = Spawn("Behaviours/Parent");
    GraphOwner &second = Spawn("Behaviours/Parent");
    ASSERT_TRUE(first.GetBlackboard().Declares("ChildGo")) << "a sub-tree's variables join the owner's blackboard";
    // Set on one owner before either starts. With a shared blackboard both owners would fall
    // silent; instead the first one logs a start in each of its two frames.
    second.GetBlackboard().Set("ChildGo", false);
    first.Start();
    second.Start();
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Child.start#1", "Child.start#2"})) << "the second owner's task never ran";
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

} // namespace
