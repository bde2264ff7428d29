/*
 * Finds scene objects for the missions and answers null, not an error, when the building, its
 * object or the scene manager is absent.
 */
#include "game/guidance/missions/MissionParts.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"

#include "engine/scene/SceneManager.h"

namespace game::mission_parts {

engine::SceneObject *ObjectOf(const BuildingView *building) {
    // GameObject yields a reference, which cannot stand for a missing object, so HasGameObject is
    // asked first.
    return building != nullptr && building->HasGameObject() ? &building->engine::Component::GameObject() : nullptr;
}

StartBattleTriggerZone *FindStartBattleZone(const engine::SceneManager *scenes) {
    return scenes != nullptr ? scenes->FindObjectOfType<StartBattleTriggerZone>(true) : nullptr;
}

} // namespace game::mission_parts
