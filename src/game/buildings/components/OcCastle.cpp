/*
 * Finds the capture zone on the castle's own object, then registers the castle, so its zone is
 * known by then.
 */
#include "game/buildings/components/OcCastle.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void OcCastle::SetCompleteLevelTriggerZone(game::CompleteLevelTriggerZone *zone) {
    _completeLevelTriggerZone = zone;
}

void OcCastle::Init() {
    SetCompleteLevelTriggerZone(HasGameObject() ? GetComponent<game::CompleteLevelTriggerZone>() : nullptr);
    Entity()->AddCastle(this);
}

} // namespace game
