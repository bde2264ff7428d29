#pragma once
// Placeholder: the ballista zones' system as the battle flow asks it. Its
// owner replaces it.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace game {

class IBallistaAddedReactiveSystem {
public:
    virtual ~IBallistaAddedReactiveSystem() = default;

    // True while a salvo runs.
    virtual bool IsInAttackProcess() const { return false; }
    virtual engine::Observable<engine::Unit> OnAttackStart() const { return {}; }
    // A salvo ended and the ballista is released.
    virtual engine::Observable<engine::Unit> OnAttackComplete() const { return {}; }
};

} // namespace game
