/*
 * Adds the forge zone to its entity's records when it initialises.
 */
#include "game/buildings/components/OcForgeZone.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcForgeZone::Init() {
    Entity()->AddForgeZone(this, true);
}

} // namespace game
