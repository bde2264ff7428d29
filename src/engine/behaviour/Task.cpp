/*
 * Forwards a task's queries to its owner, which must be attached first, and keeps only the first
 * EndAction result of a run.
 */
#include "engine/behaviour/Task.h"

#include "engine/behaviour/GraphOwner.h"

namespace engine {

Blackboard &Task::GetBlackboard() const {
    return _owner->GetBlackboard();
}

double Task::RealTimeSinceStartup() const {
    return _owner->RealTimeSinceStartup();
}

void ActionTask::EndAction(bool success) {
    if (_phase != Phase::Running)
        return;
    _phase = Phase::Ended;
    _succeeded = success;
}

} // namespace engine
