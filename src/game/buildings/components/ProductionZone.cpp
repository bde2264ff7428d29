/*
 * Registers the zone as a scene type based on BuildingView, and separately registers building
 * injection for this exact type.
 */
#include "game/buildings/components/ProductionZone.h"

#include "game/buildings/components/BuildingViewInjection.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void ProductionZone::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ProductionZone>("ProductionZone").Base<BuildingView>();
    RegisterBuildingInjection<ProductionZone>();
}

} // namespace game
