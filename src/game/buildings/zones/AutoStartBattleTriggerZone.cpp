/*
 * Ties a trigger zone's events to this object's handlers and makes sure a produce zone is known.
 * Construct does all of the setup, so nothing reacts to the zone until injection has run. Leaving
 * the zone ends in a call on the injected characters controller.
 */
#include "game/buildings/zones/AutoStartBattleTriggerZone.h"

#include "game/buildings/components/OcProduce.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneSubscription.h"
#include "game/characters/ICharactersController.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void AutoStartBattleTriggerZone::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<AutoStartBattleTriggerZone>("AutoStartBattleTriggerZone")
        .Field("triggerZone", &AutoStartBattleTriggerZone::triggerZone)
        .Field("produceZone", &AutoStartBattleTriggerZone::produceZone);
    engine::Injectors::Shared().Register<AutoStartBattleTriggerZone>();
}

void AutoStartBattleTriggerZone::Construct(ICharactersController &charactersController) {
    // Stored before the subscriptions, so a deactivation finds the controller already in place.
    _charactersController = &charactersController;
    // An empty triggerZone leaves both handlers unwired, but the produce zone is still looked up.
    if (TriggerZone *zone = triggerZone.Get()) {
        SubscribeZone(zone->OnActivate(), *zone, *this,
                      [](AutoStartBattleTriggerZone &self, engine::Collider *) { self.ActivateTriggerZone(); });
        SubscribeZone(zone->OnDeactivate(), *zone, *this,
                      [](AutoStartBattleTriggerZone &self, engine::Collider *) { self.DeactivateTriggerZone(); });
    }
    if (produceZone.Get() != nullptr)
        return;
    // Without a scene object or a manager there is nowhere to search, which counts as not found.
    engine::SceneManager *scenes = HasGameObject() ? GameObject().Manager() : nullptr;
    produceZone = scenes != nullptr ? scenes->FindObjectOfType<OcProduce>(true) : nullptr;
    const bool found = produceZone.Get() != nullptr;
    // The warning is logged for both outcomes: a successful search logs only this line, ending in
    // "True", while a failed one ends in "False" and adds the error.
    engine::Log::Warning(kOwner,
                         engine::Log::Format("produceZone not set : find in scene {0}", found ? "True" : "False"));
    if (!found)
        engine::Log::Error(kOwner, "produceZone not set and not find in scene");
}

void AutoStartBattleTriggerZone::ActivateTriggerZone() {
    engine::Log::Error(kOwner, "EndBattle logic not implement");
}

void AutoStartBattleTriggerZone::DeactivateTriggerZone() {
    // The pointer is null until Construct has run; a call before that does nothing.
    if (_charactersController != nullptr)
        _charactersController->ActivatePlayersBattleNonSquadFormation();
}

} // namespace game
