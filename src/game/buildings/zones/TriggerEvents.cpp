/*
 * Finds or adds the contact relay of an object, so repeated calls share one relay.
 */
#include "game/buildings/zones/TriggerEvents.h"

#include "engine/scene/SceneObject.h"

namespace game {

TriggerEvents &TriggerEvents::On(engine::SceneObject &object) {
    if (TriggerEvents *events = object.GetComponent<TriggerEvents>())
        return *events;
    return object.AddComponent<TriggerEvents>();
}

} // namespace game
