/*
 * Relays a zone's activation and deactivation as the building's entity on two shared streams, and
 * sets a zone's visibility from a building level.
 */
#include "game/buildings/upgrades/ZonePanelStreams.h"

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"

namespace game {

void ZonePanelStreams::SubscribeZone(TriggerZone &zone, GameEntity &entity) {
    // The callbacks hold a reference and resolve it at each event, so an entity that no longer
    // resolves is skipped rather than published as null.
    engine::EntityRef<GameEntity> building(&entity);
    zone.OnActivate()
        .Subscribe([this, building] {
            if (GameEntity *found = building.Get())
                _onActivateZone.OnNext(found);
        })
        .AddTo(zone.Lifetime());
    zone.OnDeactivate()
        .Subscribe([this, building] {
            if (GameEntity *found = building.Get())
                _onDeactivateZone.OnNext(found);
        })
        .AddTo(zone.Lifetime());
}

void ShowZoneForLevel(TriggerZone &zone, int32_t level) {
    engine::SceneObject &object = zone.GameObject();
    if (level == 0)
        object.SetActive(false);
    else if (!object.ActiveInHierarchy())
        object.SetActive(true);
}

} // namespace game
