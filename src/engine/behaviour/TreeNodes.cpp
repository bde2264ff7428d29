#include "engine/behaviour/TreeNodes.h"

#include "engine/behaviour/TaskAccess.h"

namespace engine {

bool CheckSlot::Holds() const {
    if (!TaskAccess::CheckAgent(*task, name))
        return false;
    return TaskAccess::Check(*task) != invert;
}

Status ActionNode::Execute(TickContext &context) {
    if (!TaskAccess::CheckAgent(_task, _name)) {
        TaskAccess::Stop(_task);
        return Status::Failure;
    }
    // An end that came between ticks is its result: beginning again would lose it.
    if (TaskAccess::HasEnded(_task))
        return TaskAccess::Result(_task);
    if (!_task.IsRunning()) {
        Status status = TaskAccess::Begin(_task);
        if (status != Status::Running || context.IsAborted())
            return status;
    }
    return TaskAccess::Update(_task, context.dt);
}

void ActionNode::Interrupt() {
    TaskAccess::Stop(_task);
}

Status ConditionNode::Execute(TickContext &) {
    return _check.Holds() ? Status::Success : Status::Failure;
}

void CompositeNode::Interrupt() {
    for (auto &child : _children)
        child->Interrupt();
    _current = -1;
}

bool CompositeNode::IsCheck() const {
    for (const auto &child : _children) {
        if (!child->IsCheck())
            return false;
    }
    return true;
}

// Condition children before the running one are checked again every tick,
// and a failed one ends the run.
Status SequenceNode::Execute(TickContext &context) {
    int start = 0;
    if (_current >= 0) {
        for (int i = 0; i < _current; ++i) {
            if (_children[i]->IsCheck() && _children[i]->Execute(context) == Status::Failure) {
                Interrupt();
                return Status::Failure;
            }
        }
        start = _current;
    }
    for (int i = start; i < static_cast<int>(_children.size()); ++i) {
        Status status = _children[i]->Execute(context);
        if (status == Status::Running) {
            _current = i;
            return Status::Running;
        }
        if (context.IsAborted())
            return Status::Running;
        if (status == Status::Failure) {
            _current = -1;
            return Status::Failure;
        }
    }
    _current = -1;
    return Status::Success;
}

// Every tick from the first child: a higher child that runs or succeeds
// takes over from a lower one, which is stopped.
Status SelectorNode::Execute(TickContext &context) {
    for (int i = 0; i < static_cast<int>(_children.size()); ++i) {
        Status status = _children[i]->Execute(context);
        if (context.IsAborted())
            return Status::Running;
        if (status == Status::Failure)
            continue;
        if (_current >= 0 && _current != i)
            _children[_current]->Interrupt();
        _current = status == Status::Running ? i : -1;
        return status;
    }
    _current = -1;
    return Status::Failure;
}

Status ParallelNode::Execute(TickContext &context) {
    _ended.resize(_children.size(), Status::Running);
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_ended[i] != Status::Running)
            continue;
        Status status = _children[i]->Execute(context);
        if (context.IsAborted())
            return Status::Running;
        _ended[i] = status;
        bool endsAll = (_policy == ParallelPolicy::FirstFailure && status == Status::Failure) ||
                       (_policy == ParallelPolicy::FirstSuccess && status == Status::Success);
        if (endsAll) {
            Interrupt();
            return status;
        }
    }
    if (_policy == ParallelPolicy::Never) {
        // Ended children start again on the next tick.
        _ended.assign(_children.size(), Status::Running);
        return Status::Running;
    }
    for (Status status : _ended) {
        if (status == Status::Running)
            return Status::Running;
    }
    Interrupt();
    return _policy == ParallelPolicy::FirstFailure ? Status::Success : Status::Failure;
}

void ParallelNode::Interrupt() {
    CompositeNode::Interrupt();
    _ended.assign(_children.size(), Status::Running);
}

Status InverterNode::Execute(TickContext &context) {
    Status status = _child->Execute(context);
    if (status == Status::Running)
        return status;
    return status == Status::Success ? Status::Failure : Status::Success;
}

// One child run per tick at most, so a child that ends at once cannot hold the tick.
Status RepeatNode::Execute(TickContext &context) {
    Status status = _child->Execute(context);
    if (status == Status::Running || context.IsAborted())
        return Status::Running;
    ++_runs;
    if (_count < 0 || _runs < _count)
        return Status::Running;
    _runs = 0;
    return status;
}

void RepeatNode::Interrupt() {
    DecoratorNode::Interrupt();
    _runs = 0;
}

Status ConditionalNode::Execute(TickContext &context) {
    if (!_check.Holds()) {
        _child->Interrupt();
        return Status::Failure;
    }
    return _child->Execute(context);
}

// The tick it begins counts no time: it ends once the seconds have passed since then.
Status WaitNode::Execute(TickContext &context) {
    if (_isWaiting)
        _elapsed += context.dt;
    else
        _elapsed = 0.0f;
    _isWaiting = true;
    if (_elapsed >= FromValue<float>(_seconds.Get())) {
        _isWaiting = false;
        return Status::Success;
    }
    return Status::Running;
}

} // namespace engine
