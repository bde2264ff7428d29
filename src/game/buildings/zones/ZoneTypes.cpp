/*
 * Describes the zone components and their canvases to the engine's type registry, each under a
 * string name with its fields. RegisterZoneTypes is the single entry point and calls the two local
 * helpers for the spawn zones and the canvases. Some types fill in their own description through a
 * static RegisterType or AddFields, while the simpler ones are spelled out here.
 */
#include "game/buildings/zones/ZoneTypes.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CanvasProgressBar.h"
#include "game/buildings/zones/CanvasRequiredLevel.h"
#include "game/buildings/zones/SpawnZone.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerEvents.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneCanvases.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

void RegisterSpawnZones(engine::TypeRegistry &registry) {
    auto zone = registry.Type<ZoneView>("ZoneView");
    ZoneView::AddFields(zone, false);
    // Markers need no box: nothing tests a contact with them.
    auto spawn = registry.Type<SpawnZone>("SpawnZone");
    // SpawnZone names no Base, so the shared zone fields are added to it directly.
    ZoneView::AddFields(spawn, false);
    spawn.Field("enemyCount", &SpawnZone::enemyCount);
    // The two kinds list no fields of their own; only the registered type tells them apart.
    registry.Type<EnemiesSpawnZone>("EnemiesSpawnZone").Base<SpawnZone>();
    registry.Type<PlayersSpawnZone>("PlayersSpawnZone").Base<SpawnZone>();
}

void RegisterCanvases(engine::TypeRegistry &registry) {
    // Comes first because the collect, machine and upgrade canvases below name CanvasTriggerZone
    // as their Base.
    CanvasTriggerZone::RegisterType(registry);
    CanvasBuild::RegisterType(registry);
    registry.Type<CanvasCollect>("CanvasCollect").Base<CanvasTriggerZone>().Field("View", &CanvasCollect::View);
    registry.Type<CanvasMachine>("CanvasMachine").Base<CanvasTriggerZone>().Field("View", &CanvasMachine::View);
    registry.Type<CanvasUpgrade>("CanvasUpgrade").Base<CanvasTriggerZone>().Field("View", &CanvasUpgrade::View);
    // Built on UiView and not on CanvasTriggerZone, so it takes no part in the trigger canvas's
    // fields.
    registry.Type<CanvasProgressBar>("CanvasProgressBar").Base<UiView>().Field("slider", &CanvasProgressBar::slider);
    registry.Type<CanvasRequiredLevel>("CanvasRequiredLevel")
        .Field("textLevel", &CanvasRequiredLevel::textLevel)
        .Field("textCaption", &CanvasRequiredLevel::textCaption)
        .Field("iconLevelStar", &CanvasRequiredLevel::iconLevelStar);
}

} // namespace

void RegisterZoneTypes(engine::TypeRegistry &registry) {
    RegisterSpawnZones(registry);
    TriggerZone::RegisterType(registry);
    // Registered by name alone, with no fields to fill.
    registry.Type<TriggerEvents>("TriggerEvents");
    RegisterCanvases(registry);
    // The quoted names are separate from the C++ members: renaming a member does not change the
    // registered name, and data that uses the name depends on the string.
    registry.Type<StockZone>("StockZone")
        .Field("stockFormation", &StockZone::stockFormation)
        .Field("GuidBuildingOwner", &StockZone::GuidBuildingOwner);
}

} // namespace game
