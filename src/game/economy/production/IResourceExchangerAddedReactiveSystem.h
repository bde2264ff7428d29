#pragma once
// What the market's sell panel listens to: the market building published
// when the leader stops in its exchange zone, and when that zone deactivates.

#include "engine/reactive/Observable.h"

namespace game {

class GameEntity;

class IResourceExchangerAddedReactiveSystem {
public:
    virtual ~IResourceExchangerAddedReactiveSystem() = default;

    virtual engine::Observable<GameEntity *> OnActivateZone() const = 0;
    virtual engine::Observable<GameEntity *> OnDeactivateZone() const = 0;
};

} // namespace game
