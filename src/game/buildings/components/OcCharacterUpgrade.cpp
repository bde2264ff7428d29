/*
 * Adds the component to its entity's records when it initialises.
 */
#include "game/buildings/components/OcCharacterUpgrade.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcCharacterUpgrade::Init() {
    Entity()->AddBuildingCharacterUpgrade(this);
}

} // namespace game
