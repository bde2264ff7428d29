/*
 * Adds the town hall component to its entity, which must exist before Init runs.
 */
#include "game/buildings/components/OcTownHall.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcTownHall::Init() {
    Entity()->AddTownHall(this);
}

} // namespace game
