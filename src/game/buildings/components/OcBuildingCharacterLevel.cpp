/*
 * Adds the component to its entity's records when it initialises.
 */
#include "game/buildings/components/OcBuildingCharacterLevel.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcBuildingCharacterLevel::Init() {
    Entity()->AddBuildingCharacterLevel(this);
}

} // namespace game
