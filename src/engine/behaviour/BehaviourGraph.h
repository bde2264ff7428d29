#pragma once
// A behaviour graph asset as loaded and checked by the GraphLibrary: a
// behaviour tree or a state machine, its declared blackboard variables and
// the plan of its nodes with every task resolved and every parameter bound.
// One instance per content file is shared by every owner that runs it; each
// owner builds its own nodes and task objects from it.
//
// Tree nodes ({"node": kind, ...}):
//   Sequence {children}: runs children in order until one fails; while a
//     child runs, the condition children before it are checked again every
//     tick and a failing one ends the sequence (stopping the running child).
//   Selector {children}: the first child that does not fail; the children
//     before a running one are evaluated again every tick, so a higher
//     branch that runs or succeeds pre-empts (stops) the lower one.
//   Parallel {children, policy}: ticks every unfinished child; ends on the
//     first failure ("FirstFailure", the default; success once all succeed),
//     the first success ("FirstSuccess"), or never ("Never": ended children
//     run again next tick).
//   Repeat {child, count | forever}: one child run per tick at most.
//   Inverter {child}; Conditional {condition, child}: the child runs while
//     the condition holds, checked every tick.
//   Wait {seconds}: a constant or a float variable, counted on scaled time
//     from the tick it begins.
//   SubTree {tree}: another tree file, run on the owner's blackboard.
//   Action / Condition {task, params[, invert]}: a registered leaf task.
// A tree whose root ends starts again on the next tick.
//
// State machines: each state runs an action list (all begin on entry, the
// state has finished when all have ended) or a tree ("tree": a file path or
// an inline node). Transitions {to, event?, storeEventValue?, conditions?}
// are tested in the state's order, then the any-state list: those on events
// as each event is handled, the others once per tick; one with neither
// fires when the state has finished. An any-state transition on conditions
// never re-enters the state it leads to.
//
// Parameters are a constant, {"var": name} of the same type, or left out;
// reference parameters take only variables or null.

#include "engine/behaviour/TaskRegistry.h"
#include "engine/behaviour/Value.h"
#include "engine/scene/Asset.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class BehaviourGraph;

// A "Declarations" file holds only a blackboard that graphs include; it never runs.
enum class GraphKind { BehaviourTree, StateMachine, Declarations };
enum class NodeKind { Sequence, Selector, Parallel, Repeat, Inverter, Conditional, Wait, SubTree, Action, Condition };
// When a parallel node ends: on its first failing child, its first succeeding child, or never.
enum class ParallelPolicy { FirstFailure, FirstSuccess, Never };
enum class SetOperation { Set, Add, Subtract };
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct VariableDecl {
    std::string name;
    std::string typeName;
    ValueKey key;
    Value initial;
};

struct BindingPlan {
    enum class Source { Missing, Constant, Variable };
    Source source = Source::Missing;
    Value constant;
    std::string variable;
};

struct TaskPlan {
    const TaskTypeInfo *type = nullptr;
    std::string pointer;             // JSON pointer of the task, for messages
    std::vector<BindingPlan> params; // one per registered parameter, in registration order
    bool invert = false;             // conditions only
    // Built-in tasks
    std::string variable;
    ValueKey variableKey;
    BindingPlan value;
    SetOperation setOperation = SetOperation::Set;
    Comparison comparison = Comparison::Equal;
    const OperationInfo *operation = nullptr;
    std::vector<BindingPlan> args;
};

struct NodePlan {
    NodeKind kind = NodeKind::Sequence;
    std::string pointer;
    std::vector<NodePlan> children; // composites; the one decorated child of a decorator
    TaskPlan task;                  // leaves; the condition of a conditional decorator
    ParallelPolicy policy = ParallelPolicy::FirstFailure;
    int repeatCount = 1; // -1 repeats forever
    BindingPlan seconds; // Wait
    const BehaviourGraph *subTree = nullptr;
};

struct TransitionPlan {
    size_t target = 0;
    std::string event;           // "" for a transition on conditions only
    std::string storeEventValue; // variable that receives the event's value, "" for none
    std::vector<TaskPlan> conditions;
};

struct StatePlan {
    std::string name;
    std::vector<TaskPlan> actions;
    std::optional<NodePlan> tree; // a state runs its tree instead of an action list
    std::vector<TransitionPlan> transitions;
};

class BehaviourGraph final : public Asset {
public:
    GraphKind Kind() const { return _kind; }
    // Broken graphs were reported while loading and never run.
    bool IsBroken() const { return _isBroken; }
    // The content file, e.g. "Behaviours/Soldier.json".
    const std::string &File() const { return _file; }

    // Its own declarations in file order, then those its sub-trees add.
    const std::vector<VariableDecl> &Variables() const { return _variables; }

    // Behaviour trees
    const NodePlan &Root() const { return _root; }
    // State machines
    const std::vector<StatePlan> &States() const { return _states; }
    size_t StartState() const { return _startState; }
    const std::vector<TransitionPlan> &AnyStateTransitions() const { return _anyState; }

private:
    friend class GraphLibrary;
    friend class GraphParser;

    GraphKind _kind = GraphKind::BehaviourTree;
    bool _isBroken = false;
    std::string _file;
    std::vector<VariableDecl> _variables;
    NodePlan _root;
    std::vector<StatePlan> _states;
    size_t _startState = 0;
    std::vector<TransitionPlan> _anyState;
};

} // namespace engine
