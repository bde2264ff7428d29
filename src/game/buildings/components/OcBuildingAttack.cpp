#include "game/buildings/components/OcBuildingAttack.h"

#include "game/core/ecs/GameEntity.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"

namespace game {

void OcBuildingAttack::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcBuildingAttack::Construct(engine::Scope &container) {
    if (attackSetting)
        attackSetting->Inject(container);
}

void OcBuildingAttack::Init() {
    Entity()->AddBuildingAttack(this, 0.0f);
    // Kept: the record stays, and the tower system must skip a tower without settings.
    if (!attackSetting)
        engine::Log::Error("OcBuildingAttack", "error " + ObjectName() + " not set AttackSettings");
}

} // namespace game
