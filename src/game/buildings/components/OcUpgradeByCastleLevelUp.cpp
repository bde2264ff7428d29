/*
 * Adds the upgrade-by-level component to its entity, which must exist before Init.
 */
#include "game/buildings/components/OcUpgradeByCastleLevelUp.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcUpgradeByCastleLevelUp::Init() {
    Entity()->AddUpgradeByCastleLevelUp(this);
}

} // namespace game
