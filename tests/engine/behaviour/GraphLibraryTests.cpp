/*
 * Checks how graph files are loaded, validated, shared and included. The table feeds broken files
 * to an owner and expects a report entry at the exact JSON location, followed by a Start that
 * refuses. The other tests load through the library or through owners and cover cycles, one check
 * per file, graphs named in templates and included declarations. Files have to be added before
 * something loads them, and the content report gathers the problems of all files, so the tests ask
 * for one file's entries or for the total. The last test follows a task that reads real time.
 */
#include "BehaviourTestWorld.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"

using namespace engine;
using namespace behaviour_test;

namespace {

// Pastes both pieces in as raw JSON, so a row can put a mistake anywhere in the tree or in the
// blackboard.
std::string Tree(const std::string &root, const std::string &blackboard = "[]") {
    return R"({"graph": "BehaviourTree", "blackboard": )" + blackboard + R"(, "tree": )" + root + "}";
}

struct BrokenCase {
    const char *name;
    std::string json;
    // JSON pointer to the faulty spot, compared in full. Array positions count from 0, and an
    // empty string means the whole document.
    const char *pointer;
    const char *message;     // a fragment of the report entry
    std::string shared = ""; // Behaviours/Shared/Unit.json, when set
};

// Lets GoogleTest print the row's name instead of the bytes of the struct.
void PrintTo(const BrokenCase &row, std::ostream *out) {
    *out << row.name;
}

class BrokenGraphs : public BehaviourWorld, public ::testing::WithParamInterface<BrokenCase> {};

// A broken graph is still loaded and attached to its owner, marked as broken. The refusal comes
// from Start, not from a null graph.
TEST_P(BrokenGraphs, AreReportedAtTheirSpotAndNeverStart) {
    const BrokenCase &row = GetParam();
    files.Add("Behaviours/Broken.json", row.json);
    if (!row.shared.empty())
        files.Add("Behaviours/Shared/Unit.json", row.shared);
    GraphOwner &owner = Spawn("Behaviours/Broken");
    // Has to exist before Start, which logs the message looked for at the end.
    LogCapture log;
    EXPECT_FALSE(owner.Start()) << row.name;
    EXPECT_FALSE(owner.IsRunning());
    ASSERT_NE(owner.Graph(), nullptr);
    EXPECT_TRUE(owner.Graph()->IsBroken());

    // Limited to the file under test. An entry about the shared file would not satisfy the check,
    // so a bad include must be reported in the including file as well.
    std::vector<ContentProblem> problems = resources.Report().ForFile("Behaviours/Broken.json");
    ASSERT_FALSE(problems.empty()) << row.name;
    // One entry must match both the pointer and the message fragment. Further entries are allowed,
    // since a single mistake may lead to more than one problem.
    bool isFound = false;
    for (const ContentProblem &problem : problems)
        isFound = isFound || (problem.pointer == row.pointer && problem.message.find(row.message) != std::string::npos);
    EXPECT_TRUE(isFound) << row.name << ": expected " << row.pointer << " \"" << row.message << "\"; report:\n"
                         << resources.Report().ToString();
    EXPECT_TRUE(log.Contains("graph \"Behaviours/Broken\" is broken")) << row.name;
    // A frame after the refused start must not run any task either.
    Frame();
    EXPECT_TRUE(Take().empty());
}

const char *kSpeed = R"([{"name": "Speed", "type": "float"}])";
const char *kIncludeUnit = R"([{"include": "Behaviours/Shared/Unit"}])";
// Contains declarations only and no tree, which makes it fit to be included.
const std::string kSharedSpeed = R"({"graph": "Declarations", "blackboard": [{"name": "Speed", "type": "float"}]})";
const std::string kWait = R"({"node": "Wait", "seconds": 1})";

// Rows follow one pattern: the smallest file with a single mistake, then its location and part of
// the message. In TransitionToNowhere, the first transition of the first state gives
// /states/0/transitions/0/to. When a variable is declared twice, the later entry is blamed: at its
// name if it is a declaration, at its include key if it is an include. WrongArgumentCount points
// at args although the JSON leaves that key out. Rows with a fifth value also supply the shared
// file; IncludeOfNothing leaves it out so that the include finds nothing.
INSTANTIATE_TEST_SUITE_P(
    GraphLibrary, BrokenGraphs,
    ::testing::Values(
        BrokenCase{"UnknownTask", Tree(R"({"node": "Action", "task": "Fly"})"), "/tree/task", "unknown task \"Fly\""},
        BrokenCase{"ConditionWhereAnActionGoes", Tree(R"({"node": "Action", "task": "Flag"})"), "/tree/task",
                   "\"Flag\" is a condition"},
        BrokenCase{"UnknownParameter", Tree(R"({"node": "Action", "task": "Record", "params": {"Colour": 1}})"),
                   "/tree/params/Colour", "task \"Record\" has no parameter \"Colour\""},
        BrokenCase{"UndeclaredVariable",
                   Tree(R"({"node": "Condition", "task": "Flag", "params": {"Value": {"var": "Go"}}})"),
                   "/tree/params/Value/var", "variable \"Go\" is not declared"},
        BrokenCase{"VariableOfAnotherType",
                   Tree(R"({"node": "Condition", "task": "Flag", "params": {"Value": {"var": "Speed"}}})", kSpeed),
                   "/tree/params/Value/var", "variable \"Speed\" is float, the parameter takes bool"},
        BrokenCase{"ConstantOfAnotherType",
                   Tree(R"({"node": "Action", "task": "Record", "params": {"EndAfter": "twice"}})"),
                   "/tree/params/EndAfter", "expected an integer in range"},
        BrokenCase{"ObjectConstant", Tree(R"({"node": "Condition", "task": "Probe", "params": {"Target": "Enemy"}})"),
                   "/tree/params/Target", "a reference takes a variable"},
        BrokenCase{"UnknownNodeKind", Tree(R"({"node": "Loop", "children": []})"), "/tree/node",
                   "unknown node kind \"Loop\""},
        BrokenCase{"EmptyComposite", Tree(R"({"node": "Sequence", "children": []})"), "/tree/children",
                   "at least one child"},
        BrokenCase{"UnknownVariableType",
                   Tree(R"({"node": "Wait", "seconds": 1})", R"([{"name": "Pet", "type": "Dragon"}])"),
                   "/blackboard/0/type", "unknown variable type \"Dragon\""},
        BrokenCase{"UnknownEnumValue",
                   Tree(R"({"node": "Wait", "seconds": 1})", R"([{"name": "Mood", "type": "Mood", "value": "Sad"}])"),
                   "/blackboard/0/value", "expected a value name of Mood"},
        BrokenCase{"UnknownOperation",
                   Tree(R"({"node": "Action", "task": "CallOperation", "params": {"operation": "Fly"}})"),
                   "/tree/params/operation", "unknown operation \"Fly\""},
        BrokenCase{"WrongArgumentCount",
                   Tree(R"({"node": "Action", "task": "CallOperation", "params": {"operation": "SetHealth"}})"),
                   "/tree/params/args", "takes 1 argument(s)"},
        BrokenCase{"OrderingOnText",
                   Tree(R"({"node": "Condition", "task": "CompareVariable",
                            "params": {"variable": "Name", "compare": "<", "value": "b"}})",
                        R"([{"name": "Name", "type": "text"}])"),
                   "/tree/params/compare", "< needs an int or float variable"},
        BrokenCase{"SubTreeOutsideContent", Tree(R"({"node": "SubTree", "tree": "../secret"})"), "/tree/tree",
                   "no behaviour graph at \"../secret\""},
        BrokenCase{"TransitionToNowhere",
                   R"({"graph": "StateMachine", "states": [{"name": "A", "transitions": [{"to": "B"}]}]})",
                   "/states/0/transitions/0/to", "no state named \"B\""},
        BrokenCase{"UnknownKey", R"({"graph": "StateMachine", "states": [{"name": "A"}], "stats": []})", "/stats",
                   "unknown key \"stats\""},
        BrokenCase{"UnknownGraphKind", R"({"graph": "Flowchart"})", "/graph", "expected \"BehaviourTree\""},
        BrokenCase{"NotJson", "{\"graph\": ", "", "not valid JSON"},
        BrokenCase{"IncludeOfNothing", Tree(kWait, kIncludeUnit), "/blackboard/0/include",
                   "no declarations at \"Behaviours/Shared/Unit\""},
        BrokenCase{"IncludeOfAGraph", Tree(kWait, kIncludeUnit), "/blackboard/0/include",
                   "is a graph, not a \"Declarations\" file", Tree(kWait)},
        BrokenCase{
            "IncludedVariableOfAnotherType",
            Tree(R"({"node": "Condition", "task": "Flag", "params": {"Value": {"var": "Speed"}}})", kIncludeUnit),
            "/tree/params/Value/var", "variable \"Speed\" is float, the parameter takes bool", kSharedSpeed},
        BrokenCase{"IncludedThenDeclaredAgain",
                   Tree(kWait, R"([{"include": "Behaviours/Shared/Unit"}, {"name": "Speed", "type": "int"}])"),
                   "/blackboard/1/name", "variable \"Speed\" is declared twice", kSharedSpeed},
        BrokenCase{"DeclaredThenIncludedAgain",
                   Tree(kWait, R"([{"name": "Speed", "type": "int"}, {"include": "Behaviours/Shared/Unit"}])"),
                   "/blackboard/1/include", "variable \"Speed\" is declared twice", kSharedSpeed},
        BrokenCase{"IncludeOfBrokenDeclarations", Tree(kWait, kIncludeUnit), "/blackboard/0/include",
                   "declarations \"Behaviours/Shared/Unit\" are broken",
                   R"({"graph": "Declarations", "blackboard": [{"name": "Pet", "type": "Dragon"}]})"},
        BrokenCase{"IncludeOfItself", Tree(kWait, kIncludeUnit), "/blackboard/0/include", "are broken",
                   R"({"graph": "Declarations", "blackboard": [{"include": "Behaviours/Shared/Unit"}]})"},
        BrokenCase{"IncludeWithMoreKeys", Tree(kWait, R"([{"include": "Behaviours/Shared/Unit", "type": "float"}])"),
                   "/blackboard/0/type", "unknown key \"type\"", kSharedSpeed}),
    [](const ::testing::TestParamInfo<BrokenCase> &info) { return std::string(info.param.name); });

class GraphLibraryFixture : public BehaviourWorld {};

// Loading A leads to B, and B leads back to A while A is still being loaded. B therefore reports
// the cycle, and A reports only that its sub-tree is broken. Loading B first would swap the two
// messages, so the order of the calls matters here.
TEST_F(GraphLibraryFixture, SubTreeCyclesAreReportedNotFollowed) {
    files.Add("Behaviours/A.json", Tree(R"({"node": "SubTree", "tree": "Behaviours/B"})"));
    files.Add("Behaviours/B.json", Tree(R"({"node": "SubTree", "tree": "Behaviours/A"})"));
    const BehaviourGraph *a = library.Load("Behaviours/A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsBroken());
    EXPECT_TRUE(library.Load("Behaviours/B")->IsBroken());
    // The second load of B must not add another entry, so exactly one is expected.
    ASSERT_EQ(resources.Report().ForFile("Behaviours/B.json").size(), 1u) << resources.Report().ToString();
    EXPECT_EQ(resources.Report().ForFile("Behaviours/B.json")[0].message,
              "sub-tree \"Behaviours/A\" contains this graph");
    EXPECT_EQ(resources.Report().ForFile("Behaviours/A.json")[0].message, "sub-tree \"Behaviours/B\" is broken");
}

TEST_F(GraphLibraryFixture, EachFileIsCheckedOnceAndSharedByItsOwners) {
    files.Add("Behaviours/Broken.json", Tree(R"({"node": "Action", "task": "Fly"})"));
    files.Add("Behaviours/Good.json", Tree(R"({"node": "Wait", "seconds": 1})"));
    // Broken files are part of the result, so callers have to ask each graph whether it is usable.
    std::vector<const BehaviourGraph *> all = library.LoadAll("Behaviours");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(resources.Report().Count(), 1u);
    Spawn("Behaviours/Broken").Start();
    Spawn("Behaviours/Broken").Start();
    EXPECT_EQ(resources.Report().Count(), 1u) << "a broken file is reported once, not per owner";
    // Compares addresses: owner and library must hold the very same graph object, not equal
    // copies.
    EXPECT_EQ(Spawn("Behaviours/Good").Graph(), library.Load("Behaviours/Good"));
    EXPECT_FALSE(library.Load("Behaviours/Good")->IsBroken());
}

// Takes the route of real content: the component's graph field holds the path, and the owner is
// created by instantiating the template rather than by the Spawn helper.
TEST_F(GraphLibraryFixture, OwnersReadTheirGraphFromTemplateContent) {
    files.Add("Behaviours/Idle.json", Tree(R"({"node": "Action", "task": "Record", "params": {"Label": "Idle"}})"));
    files.Add("Characters/Guard.json", R"({"root": {"name": "Guard", "components": [
        {"type": "GraphOwner", "fields": {"graph": "Behaviours/Idle"}}]}})");
    const auto *guard = resources.Load<Template>("Characters/Guard");
    ASSERT_NE(guard, nullptr) << resources.Report().ToString();
    SceneObject *unit = scenes->Instantiate(*guard);
    ASSERT_NE(unit, nullptr);
    GraphOwner *owner = unit->GetComponent<GraphOwner>();
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(owner->Start());
    Frame();
    EXPECT_EQ(Take(), (Lines{"Idle.start#1", "Idle.update"}));
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

// An include is replaced in place by the variables it brings, in their own order. Own stands
// before the include, so the result is Own, Speed, Go; tasks then bind to Go as if the file had
// declared it.
TEST_F(GraphLibraryFixture, IncludedDeclarationsAreTheFilesOwn) {
    files.Add("Behaviours/Shared/Unit.json", R"({"graph": "Declarations", "blackboard": [
        {"name": "Speed", "type": "float", "value": 2.5}, {"name": "Go", "type": "bool", "value": true}]})");
    GraphOwner &owner = SpawnWith(Tree(R"({"node": "Sequence", "children": [
        {"node": "Condition", "task": "Flag", "params": {"Value": {"var": "Go"}}},
        {"node": "Action", "task": "Record", "params": {"Label": "Went"}}]})",
                                       R"([{"name": "Own", "type": "int"}, {"include": "Behaviours/Shared/Unit"}])"));
    ASSERT_TRUE(owner.Start()) << resources.Report().ToString();
    const BehaviourGraph *graph = owner.Graph();
    ASSERT_EQ(graph->Variables().size(), 3u);
    EXPECT_EQ(graph->Variables()[0].name, "Own");
    EXPECT_EQ(graph->Variables()[1].name, "Speed");
    EXPECT_EQ(graph->Variables()[2].name, "Go");
    EXPECT_FLOAT_EQ(owner.GetBlackboard().Get<float>("Speed"), 2.5f);
    Frame();
    EXPECT_EQ(Take(), (Lines{"Went.start#1", "Went.update"}));

    // Shared by every graph that includes it, and never run by itself.
    const BehaviourGraph *shared = library.Load("Behaviours/Shared/Unit");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Kind(), GraphKind::Declarations);
    EXPECT_FALSE(shared->IsBroken());
    LogCapture log;
    // This graph is not broken, yet it has nothing to run, so Start refuses with a message of its
    // own and the content report stays empty.
    EXPECT_FALSE(Spawn("Behaviours/Shared/Unit").Start());
    EXPECT_TRUE(log.Contains("holds declarations only"));
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

// Writes the real time its owner reads into "Now".
class RealTimeProbe : public ActionTask {
public:
    // Used as an output: bound to a variable, its Set writes through to the owner's blackboard.
    Param<float> Now;

protected:
    // The scaled step is ignored on purpose. The action never ends itself, so it writes a fresh
    // value on each tick.
    void OnUpdate(float) override { Now.Set(static_cast<float>(RealTimeSinceStartup())); }
};

TEST_F(GraphLibraryFixture, TasksReadRealTimeWhateverTheScaledStep) {
    // Must come before the graph is loaded, since a task name not yet registered would be reported
    // as unknown.
    tasks.Action<RealTimeProbe>("RealTimeProbe").Param("Now", &RealTimeProbe::Now);
    // Now starts at -1 so that the 0 expected without a clock proves the task has written it.
    GraphOwner &owner =
        SpawnWith(Tree(R"({"node": "Action", "task": "RealTimeProbe", "params": {"Now": {"var": "Now"}}})",
                       R"([{"name": "Now", "type": "float", "value": -1}])"));
    ASSERT_TRUE(owner.Start()) << resources.Report().ToString();
    Frame();
    EXPECT_FLOAT_EQ(owner.GetBlackboard().Get<float>("Now"), 0.0f) << "without a clock real time reads 0";

    Time clock;
    clock.SetTimeScale(0.0f);
    // Set after the owner has started, so the task has to look up the clock at each read and not
    // once at the start.
    scenes->SetClock(&clock);
    clock.BeginFrame(0.25);
    // BeginFrame takes a point in time, not a step: the task must read 3.5, while adding up both
    // calls would give 3.75. The time scale of 0 affects the step passed to Frame but not this
    // reading.
    clock.BeginFrame(3.5);
    Frame(clock.DeltaTime());
    EXPECT_FLOAT_EQ(owner.GetBlackboard().Get<float>("Now"), 3.5f) << "a paused game still reads real seconds";
}

} // namespace
