/*
 * Turns a graph's plan into the live nodes and tasks of one owner. A recursive builder walks the
 * plan, creates the tasks, binds their parameters to constants or blackboard variables and stores
 * them in the runtime's task list, while nodes and states only point at them. A failed lookup is
 * logged and clears a flag instead of stopping the walk, so one build can report several problems.
 * The flag is read once everything is built and decides between a runtime and null. The blackboard
 * must hold the graph's variables beforehand and outlive the runtime, because tasks keep pointers
 * to them.
 */
#include "engine/behaviour/GraphRuntime.h"

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/BuiltinTasks.h"
#include "engine/behaviour/StateMachineRuntime.h"
#include "engine/behaviour/TaskAccess.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/behaviour/TreeNodes.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

class TreeRuntime final : public GraphRuntime {
public:
    // A root that ends starts again on the next tick; trees take no events.
    void Tick(TickContext &context, const std::vector<GraphEvent> &) override { _root->Execute(context); }
    void Interrupt() override { _root->Interrupt(); }

    // Filled in after construction, because the builder needs this runtime's task list first. As a
    // member of the derived class it is destroyed before the base's _tasks, so nodes go before the
    // tasks they refer to.
    std::unique_ptr<TreeNode> _root;
};

// Makes one owner's nodes and tasks from a graph's plan.
class RuntimeBuilder {
public:
    RuntimeBuilder(const BehaviourGraph &graph, const TaskRegistry &registry, GraphOwner &owner, Blackboard &blackboard,
                   std::vector<std::unique_ptr<Task>> &tasks)
        : _graph(graph), _registry(registry), _owner(owner), _blackboard(blackboard), _tasks(tasks) {}

    // Never goes back to true after a failure, so one check after the last build call covers the
    // whole graph.
    bool IsOk() const { return _isOk; }

    // Recurses through the plan depth first. Repeat, Inverter and Conditional read children[0]
    // unchecked, so their plans must hold a child.
    std::unique_ptr<TreeNode> BuildNode(const NodePlan &plan) {
        switch (plan.kind) {
        case NodeKind::Sequence:
            return BuildComposite(std::make_unique<SequenceNode>(), plan);
        case NodeKind::Selector:
            return BuildComposite(std::make_unique<SelectorNode>(), plan);
        case NodeKind::Parallel:
            return BuildComposite(std::make_unique<ParallelNode>(plan.policy), plan);
        case NodeKind::Repeat:
            return std::make_unique<RepeatNode>(BuildNode(plan.children[0]), plan.repeatCount);
        case NodeKind::Inverter:
            return std::make_unique<InverterNode>(BuildNode(plan.children[0]));
        case NodeKind::Conditional:
            // C++ leaves the evaluation order of these two arguments open, so the check's task may
            // land in _tasks before or after the child's tasks.
            return std::make_unique<ConditionalNode>(BuildCheck(plan.task), BuildNode(plan.children[0]));
        case NodeKind::Wait: {
            AnyParam seconds(KeyOf<float>());
            Bind(seconds, plan.seconds);
            return std::make_unique<WaitNode>(std::move(seconds));
        }
        case NodeKind::SubTree:
            // Each reference builds its own nodes and tasks, so two uses of one sub-tree share no
            // node state. Its variables are looked up in the same blackboard as the outer graph's,
            // and its plan must not lead back to itself.
            return BuildNode(plan.subTree->Root());
        case NodeKind::Action: {
            // The cast is unchecked and relies on the plan pairing Action nodes with action types.
            // The reference stays valid as _tasks grows, since only the owning pointers move, not
            // the tasks.
            auto *task = static_cast<ActionTask *>(BuildTask(plan.task));
            return std::make_unique<ActionNode>(*task, plan.task.type->name);
        }
        case NodeKind::Condition:
            return std::make_unique<ConditionNode>(BuildCheck(plan.task));
        }
        return nullptr;
    }

    CheckSlot BuildCheck(const TaskPlan &plan) {
        return CheckSlot{static_cast<ConditionTask *>(BuildTask(plan)), plan.invert, plan.type->name};
    }

    Task *BuildTask(const TaskPlan &plan) {
        std::unique_ptr<Task> task;
        AgentFinder findAgent = plan.type->findAgent;
        std::type_index agentType = plan.type->agentType;
        switch (plan.type->builtin) {
        case BuiltinTask::None:
            task = plan.type->create();
            // Plan entries and the type's parameters are matched by index, so both lists must keep
            // the same order.
            for (size_t i = 0; i < plan.params.size(); ++i)
                Bind(plan.type->params[i].access(*task), plan.params[i]);
            break;
        case BuiltinTask::SetVariable: {
            auto set = std::make_unique<SetVariableTask>();
            set->target = FindVariable(plan.variable);
            // The value must take the variable's key before Bind, which compares keys: a float
            // target accepts a float variable as its value but not an int one.
            set->value = AnyParam(plan.variableKey);
            Bind(set->value, plan.value);
            set->operation = plan.setOperation;
            task = std::move(set);
            break;
        }
        case BuiltinTask::CompareVariable: {
            auto compare = std::make_unique<CompareVariableTask>();
            compare->target = FindVariable(plan.variable);
            compare->value = AnyParam(plan.variableKey);
            Bind(compare->value, plan.value);
            compare->comparison = plan.comparison;
            task = std::move(compare);
            break;
        }
        case BuiltinTask::CallOperation: {
            auto call = std::make_unique<CallOperationTask>();
            call->operation = plan.operation;
            for (size_t i = 0; i < plan.args.size(); ++i) {
                call->args.emplace_back(plan.operation->args[i]);
                Bind(call->args.back(), plan.args[i]);
            }
            call->values.resize(plan.args.size());
            // The agent depends on the operation called, so this replaces the finder and type
            // taken from the task type above.
            findAgent = plan.operation->findAgent;
            agentType = plan.operation->agentType;
            task = std::move(call);
            break;
        }
        }
        Object *agent = nullptr;
        if (findAgent != nullptr) {
            agent = findAgent(_owner.GameObject());
            if (agent == nullptr) {
                Log::ErrorF("GraphOwner", "{0}: task \"{1}\" of graph \"{2}\" needs a {3} on the object",
                            _owner.GameObject().Name(), plan.type->name, _graph.Path(),
                            _registry.TypeName(ValueKey{ValueKind::Ref, agentType}));
                // Carries on with a null agent so later problems are logged too; Build then drops
                // the runtime before the task can run.
                _isOk = false;
            }
        }
        // The last argument separates a task that needs no agent from one whose agent was not
        // found, as both pass null.
        TaskAccess::Attach(*task, _owner, agent, findAgent != nullptr);
        _tasks.push_back(std::move(task));
        return _tasks.back().get();
    }

private:
    std::unique_ptr<TreeNode> BuildComposite(std::unique_ptr<CompositeNode> node, const NodePlan &plan) {
        for (const NodePlan &child : plan.children)
            node->Add(BuildNode(child));
        return node;
    }

    Variable *FindVariable(const std::string &name) {
        Variable *variable = _blackboard.Find(name);
        if (variable == nullptr) {
            // The blackboard is built from the same graph, so this is a programming error.
            Log::ErrorF("GraphOwner", "{0}: variable \"{1}\" is missing from the blackboard",
                        _owner.GameObject().Name(), name);
            _isOk = false;
            static Variable kScratch;
            return &kScratch;
        }
        return variable;
    }

    // A Missing binding leaves the parameter as it was constructed and is no error. A variable
    // must match the parameter's key exactly, as nothing is converted here.
    void Bind(ParamBase &param, const BindingPlan &binding) {
        switch (binding.source) {
        case BindingPlan::Source::Missing:
            break;
        case BindingPlan::Source::Constant:
            param.SetConstant(binding.constant);
            break;
        case BindingPlan::Source::Variable: {
            Variable *variable = _blackboard.Find(binding.variable);
            if (variable != nullptr && variable->key == param.Key()) {
                param.BindVariable(*variable);
            } else {
                Log::ErrorF("GraphOwner", "{0}: variable \"{1}\" is missing from the blackboard",
                            _owner.GameObject().Name(), binding.variable);
                _isOk = false;
            }
            break;
        }
        }
    }

    const BehaviourGraph &_graph;
    const TaskRegistry &_registry;
    GraphOwner &_owner;
    Blackboard &_blackboard;
    std::vector<std::unique_ptr<Task>> &_tasks;
    bool _isOk = true;
};

} // namespace

std::unique_ptr<GraphRuntime> GraphRuntime::Build(const BehaviourGraph &graph, const TaskRegistry &registry,
                                                  GraphOwner &owner, Blackboard &blackboard) {
    if (graph.Kind() == GraphKind::BehaviourTree) {
        auto runtime = std::make_unique<TreeRuntime>();
        RuntimeBuilder builder(graph, registry, owner, blackboard, runtime->_tasks);
        runtime->_root = builder.BuildNode(graph.Root());
        // Returning null destroys the runtime along with the tasks and nodes built so far.
        if (!builder.IsOk())
            return nullptr;
        return runtime;
    }
    auto runtime = std::make_unique<StateMachineRuntime>();
    RuntimeBuilder builder(graph, registry, owner, blackboard, runtime->_tasks);
    auto buildTransitions = [&](const std::vector<TransitionPlan> &plans, std::vector<TransitionRuntime> &out) {
        for (const TransitionPlan &plan : plans) {
            TransitionRuntime transition;
            transition.target = plan.target;
            transition.event = plan.event;
            if (!plan.storeEventValue.empty())
                transition.store = blackboard.Find(plan.storeEventValue);
            for (const TaskPlan &condition : plan.conditions)
                transition.conditions.push_back(builder.BuildCheck(condition));
            // With no event and no conditions this is true; an event "hit", or a single condition,
            // makes it false.
            transition.isWhenFinished = plan.event.empty() && plan.conditions.empty();
            out.push_back(std::move(transition));
        }
    };
    // States are added in plan order, one for each plan, so a position in graph.States() is the
    // same position in runtime->states.
    for (const StatePlan &plan : graph.States()) {
        StateRuntime state;
        state.name = plan.name;
        // The tree is optional and does not exclude actions: a state may have both, with their
        // tasks in the same list.
        if (plan.tree)
            state.tree = builder.BuildNode(*plan.tree);
        for (const TaskPlan &action : plan.actions) {
            state.actions.emplace_back(static_cast<ActionTask *>(builder.BuildTask(action)), action.type->name);
        }
        buildTransitions(plan.transitions, state.transitions);
        runtime->states.push_back(std::move(state));
    }
    buildTransitions(graph.AnyStateTransitions(), runtime->anyState);
    runtime->start = graph.StartState();
    runtime->ownerName = owner.GameObject().Name();
    if (!builder.IsOk())
        return nullptr;
    return runtime;
}

} // namespace engine
