/*
 * Adds the unlock-by-level component to its entity, which must exist before Init.
 */
#include "game/buildings/components/OcUnlockByCastleLevelUp.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcUnlockByCastleLevelUp::Init() {
    Entity()->AddUnlockByCastleLevelUp(this);
}

} // namespace game
