#pragma once
// The runtime's side of tasks: attaching owner and agent, and the steps of
// an action's run. Used by the graph runtime only.

#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/GraphRuntime.h"
#include "engine/behaviour/Task.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace engine {

struct TaskAccess {
    static void Attach(Task &task, GraphOwner &owner, Object *agent, bool needsAgent) {
        task._owner = &owner;
        task._needsAgent = needsAgent;
        if (agent != nullptr)
            task._agent = agent->Handle();
    }

    // Logs once per task that its agent is gone; false then.
    static bool CheckAgent(Task &task, const std::string &taskName) {
        if (task.HasAgent())
            return true;
        if (!task._hasLoggedMissingAgent) {
            task._hasLoggedMissingAgent = true;
            Log::ErrorF("GraphOwner", "{0}: the agent of task \"{1}\" is gone; the task fails",
                        task.Owner().GameObject().Name(), taskName);
        }
        return false;
    }

    static bool Check(ConditionTask &task) { return task.Check(); }

    static Status Result(ActionTask &task) {
        if (task._phase == ActionTask::Phase::Running)
            return Status::Running;
        bool succeeded = task._phase == ActionTask::Phase::Ended && task._succeeded;
        task._phase = ActionTask::Phase::Idle;
        return succeeded ? Status::Success : Status::Failure;
    }
    // Ended between ticks, by a callback such as a tween's completion.
    static bool HasEnded(const ActionTask &task) { return task._phase == ActionTask::Phase::Ended; }
    static Status Begin(ActionTask &task) {
        task._phase = ActionTask::Phase::Running;
        task._succeeded = false;
        task.OnStart();
        return Result(task);
    }
    static Status Update(ActionTask &task, float dt) {
        task.OnUpdate(dt);
        return Result(task);
    }
    static void Stop(ActionTask &task) {
        bool wasRunning = task._phase == ActionTask::Phase::Running;
        task._phase = ActionTask::Phase::Idle;
        // A task whose agent is gone cannot stop anything on it.
        if (wasRunning && task.HasAgent())
            task.OnStop();
    }
};

} // namespace engine
