#pragma once
// The zone streams of the town hall: one event with the
// building's entity each time the leader enters or leaves its zone.

#include "engine/reactive/Observable.h"

namespace game {

class GameEntity;

class ITownHallAddedReactiveSystem {
public:
    virtual ~ITownHallAddedReactiveSystem() = default;

    virtual engine::Observable<GameEntity *> OnActivateZone() const = 0;
    virtual engine::Observable<GameEntity *> OnDeactivateZone() const = 0;
};

} // namespace game
