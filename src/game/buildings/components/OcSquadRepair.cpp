/*
 * Adds the squad repair component to its entity only when a squad is set; otherwise it logs an
 * error and adds nothing.
 */
#include "game/buildings/components/OcSquadRepair.h"

#include "game/core/ecs/GameEntity.h"

#include "engine/kernel/Log.h"

namespace game {

void OcSquadRepair::Init() {
    if (squad.Get() == nullptr) {
        engine::Log::Error("OcSquadRepair", "error : Squad not set " + ObjectName());
        return;
    }
    Entity()->AddBuildingSquadRepair(this);
}

} // namespace game
