#pragma once
// One owner's running instance of a graph: its nodes and task objects built
// from the asset's plan, bound to the owner's blackboard. Used by GraphOwner.

#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BehaviourGraph;
class TaskRegistry;

enum class Status { Running, Success, Failure };

struct TickContext {
    float dt = 0.0f;
    const uint64_t *generation = nullptr;
    uint64_t expected = 0;

    // The owner was stopped or restarted by something this tick called.
    bool IsAborted() const { return *generation != expected; }
};

class GraphRuntime {
public:
    virtual ~GraphRuntime() = default;

    // nullptr (logged) when a task's agent is missing on the owner's object.
    static std::unique_ptr<GraphRuntime> Build(const BehaviourGraph &graph, const TaskRegistry &registry,
                                               GraphOwner &owner, Blackboard &blackboard);

    virtual void Tick(TickContext &context, const std::vector<GraphEvent> &events) = 0;
    // Stops running actions and goes back to the start node.
    virtual void Interrupt() = 0;

protected:
    std::vector<std::unique_ptr<Task>> _tasks;
};

} // namespace engine
