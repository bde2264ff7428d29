#pragma once
// Lookups the mission kinds share: a building's scene object and the
// components on it, and the level's start-battle zone.

#include "engine/scene/SceneObject.h"

namespace engine {
class SceneManager;
}

namespace game {

class BuildingView;
class StartBattleTriggerZone;

namespace mission_parts {

// The building's own scene object; null for a view without one.
engine::SceneObject *ObjectOf(const BuildingView *building);

// A component on the building's object or below it, inactive ones included.
template <class T> T *FindOn(const BuildingView *building) {
    engine::SceneObject *object = ObjectOf(building);
    return object != nullptr ? object->GetComponentInChildren<T>(true) : nullptr;
}

// The first start-battle zone of the loaded scenes, inactive ones included.
StartBattleTriggerZone *FindStartBattleZone(const engine::SceneManager *scenes);

} // namespace mission_parts

} // namespace game
