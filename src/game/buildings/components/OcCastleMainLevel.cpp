/*
 * Hides the victory effect, if one is set, before registering the castle.
 */
#include "game/buildings/components/OcCastleMainLevel.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcCastleMainLevel::Init() {
    if (engine::SceneObject *fx = victoryFx.Get())
        fx->SetActive(false);
    Entity()->AddCastleMainLevel(this);
}

} // namespace game
