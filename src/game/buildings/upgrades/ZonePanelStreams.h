#pragma once
// What the three panel buildings' systems share: the two streams that carry
// a building's entity when the leader enters or leaves its zone, and the
// rule that shows the zone only while the building stands.

#include "engine/ecs/Entity.h"
#include "engine/reactive/Subject.h"

#include <cstdint>

namespace game {

class GameEntity;
class TriggerZone;

class ZonePanelStreams {
public:
    engine::Observable<GameEntity *> OnActivateZone() const { return _onActivateZone.AsObservable(); }
    engine::Observable<GameEntity *> OnDeactivateZone() const { return _onDeactivateZone.AsObservable(); }

    // Publishes `entity` on the zone's activation and deactivation, for the
    // zone's lifetime.
    void SubscribeZone(TriggerZone &zone, GameEntity &entity);

private:
    engine::Subject<GameEntity *> _onActivateZone;
    engine::Subject<GameEntity *> _onDeactivateZone;
};

// Off at level 0; otherwise switched on when it is not active in the scene.
void ShowZoneForLevel(TriggerZone &zone, int32_t level);

} // namespace game
