#pragma once
// The ballistas of a level as other systems see them: the running salvo,
// the cooldown and the rewarded offer's views.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

#include <cstdint>

namespace game {

class GameEntity;

class IBallistaAddedReactiveSystem {
public:
    virtual ~IBallistaAddedReactiveSystem() = default;

    // True while a salvo runs.
    virtual bool IsInAttackProcess() const = 0;
    virtual engine::Observable<engine::Unit> OnAttackStart() const = 0;
    // A built ballista was prepared on a travel level.
    virtual engine::Observable<GameEntity *> OnBallistaActivateOnMap() const = 0;
    // A salvo ended and the ballista is released.
    virtual engine::Observable<engine::Unit> OnAttackComplete() const = 0;
    // True when off cooldown; `leftTicks` is the time until the cooldown
    // ends, negative once over.
    virtual bool CheckCooldown(GameEntity &entity, int64_t &leftTicks) const = 0;
    // Starts the level's first ballista without zone, cooldown or payment.
    virtual void ActivateAnyBallista() = 0;
    // Counts and reports one view of the rewarded offer.
    virtual void CheckShowSendCustomCtr(GameEntity &entity) = 0;
};

} // namespace game
