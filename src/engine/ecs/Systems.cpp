/*
 * Sorts each added system by dynamic_cast into one list per kind, and each phase walks its own
 * list. A Systems object is itself of all three kinds, so a nested group lands in every list and
 * runs its own systems at its place in the order.
 */
#include "engine/ecs/Systems.h"

namespace engine {

// The casts are independent: one object may enter several lists, and one of no known kind enters
// none.
Systems &Systems::Add(ISystem &system) {
    if (auto *s = dynamic_cast<IInitializeSystem *>(&system))
        _initialize.push_back(s);
    if (auto *s = dynamic_cast<IExecuteSystem *>(&system))
        _execute.push_back(s);
    if (auto *s = dynamic_cast<ICleanupSystem *>(&system))
        _cleanup.push_back(s);
    return *this;
}

// Dereferenced before the move, so the pointer must not be null.
Systems &Systems::Add(std::shared_ptr<ISystem> system) {
    Add(*system);
    _owned.push_back(std::move(system));
    return *this;
}

void Systems::Initialize() {
    for (IInitializeSystem *system : _initialize)
        system->Initialize();
}

void Systems::Execute() {
    for (IExecuteSystem *system : _execute)
        system->Execute();
}

void Systems::Cleanup() {
    for (ICleanupSystem *system : _cleanup)
        system->Cleanup();
}

// Searching the execute list is enough, since reactive systems and nested groups are both execute
// systems.
void Systems::ActivateReactiveSystems() {
    for (IExecuteSystem *system : _execute) {
        if (auto *reactive = dynamic_cast<IReactiveSystem *>(system))
            reactive->Activate();
        if (auto *nested = dynamic_cast<Systems *>(system))
            nested->ActivateReactiveSystems();
    }
}

void Systems::DeactivateReactiveSystems() {
    for (IExecuteSystem *system : _execute) {
        if (auto *reactive = dynamic_cast<IReactiveSystem *>(system))
            reactive->Deactivate();
        if (auto *nested = dynamic_cast<Systems *>(system))
            nested->DeactivateReactiveSystems();
    }
}

void Systems::ClearReactiveSystems() {
    for (IExecuteSystem *system : _execute) {
        if (auto *reactive = dynamic_cast<IReactiveSystem *>(system))
            reactive->Clear();
        if (auto *nested = dynamic_cast<Systems *>(system))
            nested->ClearReactiveSystems();
    }
}

} // namespace engine
