#pragma once
// Registers the building view, its looks and their companions as content
// types ("BuildingView", "ProductionZone", "LevelView", "LevelViewVo",
// "NeedAddAnimationEventHandler", "BuildingDestroyHelper", "SplineHelper"),
// with the injection of those that take dependencies, the zone types and
// the structural, army and combat building components.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterBuildingComponentTypes(engine::TypeRegistry &registry);

} // namespace game
