#pragma once
// The nodes of a running behaviour tree, one set per owner. A node returns
// running, success or failure from each execution and forgets its progress
// once it ends or is interrupted. See BehaviourGraph.h for what each does.

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/GraphRuntime.h"
#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TreeNode {
public:
    virtual ~TreeNode() = default;
    virtual Status Execute(TickContext &context) = 0;
    // Stops whatever runs below and forgets the node's progress.
    virtual void Interrupt() = 0;
    // A side-effect-free check that composites may evaluate again every tick.
    virtual bool IsCheck() const { return false; }
};

// A condition task with its inversion, shared by condition nodes, decorators and transitions.
struct CheckSlot {
    ConditionTask *task = nullptr;
    bool invert = false;
    std::string name;

    // False while the task's agent is gone, inverted or not.
    bool Holds() const;
};

class ActionNode final : public TreeNode {
public:
    ActionNode(ActionTask &task, std::string name) : _task(task), _name(std::move(name)) {}
    Status Execute(TickContext &context) override;
    void Interrupt() override;

private:
    ActionTask &_task;
    std::string _name;
};

class ConditionNode final : public TreeNode {
public:
    explicit ConditionNode(CheckSlot check) : _check(std::move(check)) {}
    Status Execute(TickContext &context) override;
    void Interrupt() override {}
    bool IsCheck() const override { return true; }

private:
    CheckSlot _check;
};

class CompositeNode : public TreeNode {
public:
    void Add(std::unique_ptr<TreeNode> child) { _children.push_back(std::move(child)); }
    void Interrupt() override;
    // Pure when every child is.
    bool IsCheck() const override;

protected:
    std::vector<std::unique_ptr<TreeNode>> _children;
    int _current = -1; // the running child, -1 when none
};

class SequenceNode final : public CompositeNode {
public:
    Status Execute(TickContext &context) override;
};

class SelectorNode final : public CompositeNode {
public:
    Status Execute(TickContext &context) override;
};

class ParallelNode final : public CompositeNode {
public:
    explicit ParallelNode(ParallelPolicy policy) : _policy(policy) {}
    Status Execute(TickContext &context) override;
    void Interrupt() override;
    bool IsCheck() const override { return false; }

private:
    ParallelPolicy _policy;
    std::vector<Status> _ended; // Running: not ended in this run
};

class DecoratorNode : public TreeNode {
public:
    explicit DecoratorNode(std::unique_ptr<TreeNode> child) : _child(std::move(child)) {}
    void Interrupt() override { _child->Interrupt(); }

protected:
    std::unique_ptr<TreeNode> _child;
};

class InverterNode final : public DecoratorNode {
public:
    using DecoratorNode::DecoratorNode;
    Status Execute(TickContext &context) override;
    bool IsCheck() const override { return _child->IsCheck(); }
};

class RepeatNode final : public DecoratorNode {
public:
    // A negative count repeats forever.
    RepeatNode(std::unique_ptr<TreeNode> child, int count) : DecoratorNode(std::move(child)), _count(count) {}
    Status Execute(TickContext &context) override;
    void Interrupt() override;

private:
    int _count;
    int _runs = 0;
};

class ConditionalNode final : public DecoratorNode {
public:
    ConditionalNode(CheckSlot check, std::unique_ptr<TreeNode> child)
        : DecoratorNode(std::move(child)), _check(std::move(check)) {}
    Status Execute(TickContext &context) override;

private:
    CheckSlot _check;
};

class WaitNode final : public TreeNode {
public:
    explicit WaitNode(AnyParam seconds) : _seconds(std::move(seconds)) {}
    Status Execute(TickContext &context) override;
    void Interrupt() override { _isWaiting = false; }

private:
    AnyParam _seconds; // float
    float _elapsed = 0.0f;
    bool _isWaiting = false;
};

} // namespace engine
