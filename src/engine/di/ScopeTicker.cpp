/*
 * Ties a scope tree to the kernel's phases: the constructor registers callbacks on the root scope
 * and stores their handles, and the destructor removes them again through those handles.
 */
#include "engine/di/ScopeTicker.h"

#include "engine/di/Scope.h"

namespace engine {

// The lambdas hold a bare pointer to the root, so the scope has to outlive any frame run while
// this ticker exists.
ScopeTicker::ScopeTicker(Kernel &kernel, Scope &root) {
    const std::string &owner = root.Name();
    Scope *scope = &root;
    _handles.push_back(kernel.AddPhaseCallback(FramePhase::FixedUpdate, PhaseOrder::kHooks, owner,
                                               [scope] { scope->FixedTickTree(); }));
    // The false flag selects the update pass; the LateUpdate registration passes true.
    _handles.push_back(kernel.AddPhaseCallback(FramePhase::Update, PhaseOrder::kSchedulers, owner,
                                               [scope] { scope->RunSchedulerTree(false); }));
    _handles.push_back(
        kernel.AddPhaseCallback(FramePhase::Update, PhaseOrder::kHooks, owner, [scope] { scope->TickTree(); }));
    _handles.push_back(kernel.AddPhaseCallback(FramePhase::LateUpdate, PhaseOrder::kSchedulers, owner,
                                               [scope] { scope->RunSchedulerTree(true); }));
    _handles.push_back(
        kernel.AddPhaseCallback(FramePhase::LateUpdate, PhaseOrder::kHooks, owner, [scope] { scope->LateTickTree(); }));
}

ScopeTicker::~ScopeTicker() {
    for (PhaseHandle &handle : _handles)
        handle.Remove();
}

} // namespace engine
