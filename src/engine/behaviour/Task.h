#pragma once
// Leaf tasks that game code supplies to behaviour graphs. A condition task
// answers a check with no side effects. An action task has an optional start
// step, an update step every tick while it runs, and ends itself with
// success or failure; when the graph leaves it while it runs, its stop step
// is called. One task object exists per owner and graph node, and it keeps
// its fields between runs. Parameters are `Param<T>` fields registered with
// the TaskRegistry. A task with an agent (a component of the owner's object,
// its transform or the object itself) derives from ActionTaskOf<A> or
// ConditionTaskOf<A>; the graph does not run it while the agent is gone.

#include "engine/scene/Object.h"

#include <type_traits>

namespace engine {

class Blackboard;
class GraphOwner;
struct TaskAccess;

class Task {
public:
    virtual ~Task() = default;

    GraphOwner &Owner() const { return *_owner; }
    Blackboard &GetBlackboard() const;
    // Real seconds since start-up, unscaled and unpaused (0 without a clock).
    double RealTimeSinceStartup() const;
    // False once a task that needs an agent has lost it.
    bool HasAgent() const { return !_needsAgent || Object::Resolve(_agent) != nullptr; }

protected:
    Object *AgentObject() const { return Object::Resolve(_agent); }

private:
    friend struct TaskAccess;
    GraphOwner *_owner = nullptr;
    ObjectHandle _agent;
    bool _needsAgent = false;
    bool _hasLoggedMissingAgent = false;
};

class ConditionTask : public Task {
public:
    using AgentType = void;

protected:
    // Called whenever the graph needs the answer.
    virtual bool Check() = 0;

private:
    friend struct TaskAccess;
};

class ActionTask : public Task {
public:
    using AgentType = void;

    bool IsRunning() const { return _phase == Phase::Running; }

protected:
    // Once when the action begins; it may end the action at once.
    virtual void OnStart() {}
    // Every tick while it runs, the first one in the tick it began.
    virtual void OnUpdate(float dt) { (void)dt; }
    // The graph left it while it was running.
    virtual void OnStop() {}
    // Ends the run; does nothing when the action is not running.
    void EndAction(bool success = true);

private:
    friend struct TaskAccess;
    enum class Phase { Idle, Running, Ended };
    Phase _phase = Phase::Idle;
    bool _succeeded = false;
};

template <class TAgent, class TBase> class TaskWithAgent : public TBase {
public:
    static_assert(std::is_base_of_v<Object, TAgent>, "an agent is a component, a transform or a scene object");
    using AgentType = TAgent;

protected:
    // Alive whenever the graph calls one of the task's steps.
    TAgent &Agent() const { return *static_cast<TAgent *>(this->AgentObject()); }
};

template <class TAgent> using ActionTaskOf = TaskWithAgent<TAgent, ActionTask>;
template <class TAgent> using ConditionTaskOf = TaskWithAgent<TAgent, ConditionTask>;

} // namespace engine
