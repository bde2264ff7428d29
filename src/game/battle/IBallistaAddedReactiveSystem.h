#pragma once
// Placeholder: the ballista zones' system as the battle flow and the screens
// ask it. Its owner replaces it.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

#include <cstdint>

namespace game {

class GameEntity;

class IBallistaAddedReactiveSystem {
public:
    virtual ~IBallistaAddedReactiveSystem() = default;

    // True while a salvo runs.
    virtual bool IsInAttackProcess() const { return false; }
    virtual engine::Observable<engine::Unit> OnAttackStart() const { return {}; }
    // A built ballista was prepared on a travel level.
    virtual engine::Observable<GameEntity *> OnBallistaActivateOnMap() const { return {}; }
    // A salvo ended and the ballista is released.
    virtual engine::Observable<engine::Unit> OnAttackComplete() const { return {}; }
    virtual bool CheckCooldown(GameEntity &, int64_t &leftTicks) const {
        leftTicks = 0;
        return true;
    }
    virtual void ActivateAnyBallista() {}
    virtual void CheckShowSendCustomCtr(GameEntity &) {}
};

} // namespace game
