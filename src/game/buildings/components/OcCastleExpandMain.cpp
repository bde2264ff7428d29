/*
 * Adds the component to its entity's records when it initialises.
 */
#include "game/buildings/components/OcCastleExpandMain.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcCastleExpandMain::Init() {
    Entity()->AddCastleExpandMain(this);
}

} // namespace game
