/*
 * Runs one owner's state machine, with _current as the index into states and -1 meaning that no
 * state is entered. A tick moves through event transitions, then one condition transition, then
 * the state's tree or actions; a switch always exits the old state before entering the new one.
 * Task code called on the way may stop or restart the owner, so each step that can run it is
 * followed by an abort check before the state is touched again. _isFinished carries the outcome of
 * one update to the next search for a transition.
 */
#include "engine/behaviour/StateMachineRuntime.h"

#include "engine/behaviour/TaskAccess.h"
#include "engine/kernel/Log.h"

namespace engine {

bool TransitionRuntime::ConditionsHold() const {
    for (const CheckSlot &check : conditions) {
        if (!check.Holds())
            return false;
    }
    // An empty list holds, so an event transition without conditions fires on its event alone.
    return true;
}

void StateMachineRuntime::Tick(TickContext &context, const std::vector<GraphEvent> &events) {
    if (_current < 0) {
        Enter(start, context);
        if (context.IsAborted())
            return;
    }
    for (const GraphEvent &event : events) {
        if (const TransitionRuntime *transition = FindEventTransition(event)) {
            // Storing comes before the switch so the new state's start steps can read the value;
            // the transition's conditions were already checked against the old one.
            Store(*transition, event);
            Switch(transition->target, context);
            if (context.IsAborted())
                return;
        }
    }
    // A state whose actions all ended on entry can be left here in the same tick. One that
    // finishes in UpdateState during tick 5 is left in tick 6 at the earliest.
    if (const TransitionRuntime *transition = FindConditionTransition()) {
        Switch(transition->target, context);
        if (context.IsAborted())
            return;
    }
    UpdateState(context);
}

void StateMachineRuntime::Interrupt() {
    // Exit needs _current to find the state, so the index is cleared afterwards.
    Exit();
    _current = -1;
}

const TransitionRuntime *StateMachineRuntime::FindEventTransition(const GraphEvent &event) const {
    for (const TransitionRuntime &transition : states[_current].transitions) {
        if (transition.event == event.name && transition.ConditionsHold())
            return &transition;
    }
    // The state's own transitions win over these. Unlike the condition search, an event may target
    // the current state and so restart it.
    for (const TransitionRuntime &transition : anyState) {
        if (transition.event == event.name && transition.ConditionsHold())
            return &transition;
    }
    return nullptr;
}

// Any-state transitions on conditions do not re-enter the current state,
// or they would restart it every tick.
const TransitionRuntime *StateMachineRuntime::FindConditionTransition() const {
    for (const TransitionRuntime &transition : states[_current].transitions) {
        if (Fires(transition))
            return &transition;
    }
    for (const TransitionRuntime &transition : anyState) {
        if (static_cast<int>(transition.target) != _current && Fires(transition))
            return &transition;
    }
    return nullptr;
}

bool StateMachineRuntime::Fires(const TransitionRuntime &transition) const {
    if (!transition.event.empty())
        return false;
    if (transition.isWhenFinished)
        return _isFinished;
    return transition.ConditionsHold();
}

void StateMachineRuntime::Store(const TransitionRuntime &transition, const GraphEvent &event) const {
    if (transition.store == nullptr || !event.hasValue)
        return;
    if (event.key == transition.store->key) {
        transition.store->value = event.value;
    } else {
        Log::ErrorF("GraphOwner", "{0}: event \"{1}\" carries another type than variable \"{2}\" ({3}); not stored",
                    ownerName, event.name, transition.store->name, transition.store->typeName);
    }
}

void StateMachineRuntime::Switch(size_t target, TickContext &context) {
    Exit();
    Enter(target, context);
}

void StateMachineRuntime::Enter(size_t index, TickContext &context) {
    _current = static_cast<int>(index);
    _isFinished = false;
    StateRuntime &state = states[index];
    if (state.tree)
        return;
    for (auto &[task, name] : state.actions) {
        if (!TaskAccess::CheckAgent(*task, name))
            continue;
        TaskAccess::Begin(*task);
        if (context.IsAborted())
            return;
    }
    // A state without actions, or whose agents are all missing, counts as finished at once. A tree
    // state returned earlier and stays unfinished until its first Execute.
    _isFinished = !IsAnyActionRunning(state);
}

void StateMachineRuntime::Exit() {
    if (_current < 0)
        return;
    StateRuntime &state = states[_current];
    if (state.tree)
        state.tree->Interrupt();
    for (auto &action : state.actions)
        TaskAccess::Stop(*action.first);
}

void StateMachineRuntime::UpdateState(TickContext &context) {
    StateRuntime &state = states[_current];
    if (state.tree) {
        Status status = state.tree->Execute(context);
        // After an abort the flag may already belong to a newly entered state, so it is left
        // alone.
        if (!context.IsAborted())
            _isFinished = status != Status::Running;
        return;
    }
    for (auto &[task, name] : state.actions) {
        if (!task->IsRunning())
            continue;
        if (!TaskAccess::CheckAgent(*task, name)) {
            // With the agent gone this only resets the action to idle, without calling OnStop, so
            // it no longer keeps the state unfinished.
            TaskAccess::Stop(*task);
            continue;
        }
        TaskAccess::Update(*task, context.dt);
        if (context.IsAborted())
            return;
    }
    _isFinished = !IsAnyActionRunning(state);
}

bool StateMachineRuntime::IsAnyActionRunning(const StateRuntime &state) {
    for (const auto &action : state.actions) {
        if (action.first->IsRunning())
            return true;
    }
    return false;
}

} // namespace engine
