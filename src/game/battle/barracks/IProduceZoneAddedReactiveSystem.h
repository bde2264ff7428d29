#pragma once
// The squad zones of the barracks: their streams, their size and the layout
// that matches the building's level.

#include "engine/reactive/Observable.h"

#include <cstdint>

namespace game {

class GameEntity;

class IProduceZoneAddedReactiveSystem {
public:
    virtual ~IProduceZoneAddedReactiveSystem() = default;

    // The zone's entity once prepared, when the leader enters its activate
    // zone, and when he leaves it (also once during preparation).
    virtual engine::Observable<GameEntity *> OnInitZone() const = 0;
    virtual engine::Observable<GameEntity *> OnActivateZone() const = 0;
    virtual engine::Observable<GameEntity *> OnDeactivateZone() const = 0;
    // The squad size of every barracks that feeds the zone.
    virtual int32_t GetMaxUnitsCount(GameEntity &zoneEntity) = 0;
    // Shows the layout of the zone's building level and moves the squad into it.
    virtual void ShowSquadFormation(GameEntity &zoneEntity) = 0;
};

} // namespace game
