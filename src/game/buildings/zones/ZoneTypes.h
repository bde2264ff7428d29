#pragma once
// Registers the zones, their canvases and markers as content types
// ("ZoneView", "TriggerZone", "CanvasTriggerZone", "CanvasBuild",
// "CanvasCollect", "CanvasMachine", "CanvasUpgrade", "CanvasProgressBar",
// "CanvasRequiredLevel", "StockZone", "SpawnZone", "EnemiesSpawnZone",
// "PlayersSpawnZone"). The screen parts they hold and the UI framework's
// view base are registered first.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterZoneTypes(engine::TypeRegistry &registry);

} // namespace game
