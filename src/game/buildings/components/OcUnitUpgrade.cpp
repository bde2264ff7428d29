/*
 * Adds the unit upgrade component to its entity, which must already exist when Init runs.
 */
#include "game/buildings/components/OcUnitUpgrade.h"

#include "game/buildings/components/OcProductionCharacter.h"
#include "game/core/ecs/GameEntity.h"

namespace game {

void OcUnitUpgrade::Init() {
    Entity()->AddUnitUpgrade(this);
}

} // namespace game
