#pragma once
// The per-frame system of stock collection as its neighbours see it: the
// streams of a collection into the leader and the zone's presence calls.

#include "game/economy/production/EventDataLootAnimationFlyComplete.h"

#include "engine/reactive/Observable.h"

namespace game {

class GameEntity;

class ICollectionZoneExecuteSystem {
public:
    virtual ~ICollectionZoneExecuteSystem() = default;

    // A collection into the leader's balance has finished.
    virtual engine::Observable<GameEntity *> OnCollectFromStockComplete() const = 0;
    // An item left the pile towards the leader.
    virtual engine::Observable<EventDataLootAnimationFlyComplete> OnCollectFromStockAdd() const = 0;
    // An item reached the leader and was credited.
    virtual engine::Observable<EventDataLootAnimationFlyComplete> OnCollectFromStockFlyComplete() const = 0;
    // The leader stopped in the building's collect zone.
    virtual void SetActivateTriggerZone(GameEntity &entity) = 0;
    // The zone deactivated: the leader moved on or walked out.
    virtual void SetDeactivateTriggerZone(GameEntity &entity) = 0;
};

} // namespace game
