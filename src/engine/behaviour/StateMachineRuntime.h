#pragma once
// A running state machine of one owner. Each tick: the start state is
// entered when none is current, queued events are handled in order (each
// by at most one transition), then at most one transition on conditions
// fires, then the current state runs. Entering a state runs its actions'
// start steps at once, so each of several events in one tick takes effect.

#include "engine/behaviour/GraphRuntime.h"
#include "engine/behaviour/TreeNodes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TransitionRuntime {
    size_t target = 0;
    std::string event;
    Variable *store = nullptr; // receives the event's value
    std::vector<CheckSlot> conditions;
    bool isWhenFinished = false; // neither an event nor conditions: fires once the state has finished

    bool ConditionsHold() const;
};

struct StateRuntime {
    std::string name;
    std::vector<std::pair<ActionTask *, std::string>> actions; // with their task names
    std::unique_ptr<TreeNode> tree;
    std::vector<TransitionRuntime> transitions;
};

class StateMachineRuntime final : public GraphRuntime {
public:
    void Tick(TickContext &context, const std::vector<GraphEvent> &events) override;
    void Interrupt() override;

    // Filled by GraphRuntime::Build.
    std::vector<StateRuntime> states;
    std::vector<TransitionRuntime> anyState;
    size_t start = 0;
    std::string ownerName;

private:
    const TransitionRuntime *FindEventTransition(const GraphEvent &event) const;
    const TransitionRuntime *FindConditionTransition() const;
    bool Fires(const TransitionRuntime &transition) const;
    void Store(const TransitionRuntime &transition, const GraphEvent &event) const;
    void Switch(size_t target, TickContext &context);
    void Enter(size_t index, TickContext &context);
    void Exit();
    void UpdateState(TickContext &context);
    static bool IsAnyActionRunning(const StateRuntime &state);

    int _current = -1;
    bool _isFinished = false;
};

} // namespace engine
