/*
 * Connects a building's unit-upgrade zone once its component is added. React subscribes the zone
 * to the inherited streams and then calls CheckShow, so the zone fits the building's level from
 * the start. CheckShow looks up zone and view afresh on each call and does nothing if either is
 * gone.
 */
#include "game/buildings/upgrades/UnitUpgradeAddedReactiveSystem.h"

#include "game/buildings/components/OcUnitUpgrade.h"
#include "game/core/ecs/GameMatcher.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {

// Reads the component without checking for it, so the entity must have one. A null result means
// that the component's object or its zone is missing.
TriggerZone *ZoneOf(const GameEntity &entity) {
    const OcUnitUpgrade *upgrade = entity.unitUpgrade().Data.Get();
    return upgrade != nullptr ? upgrade->ActivateTriggerZone() : nullptr;
}

} // namespace

UnitUpgradeAddedReactiveSystem::UnitUpgradeAddedReactiveSystem(GameContext &context,
                                                               IGameDataController &gameDataController)
    : ZonePanelReactiveSystem(context, GameMatcher::UnitUpgrade().Added(), &GameEntity::hasUnitUpgrade,
                              gameDataController) {}

void UnitUpgradeAddedReactiveSystem::React(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    TriggerZone *zone = ZoneOf(entity);
    if (view == nullptr || zone == nullptr) {
        // Content without the zone: nothing to wire, and no crash on it.
        engine::Log::Error("UnitUpgradeAddedReactiveSystem",
                           "error not set ActivateTriggerZone for " + (view != nullptr ? view->Name() : ""));
        return;
    }
    CheckShowOnLevelChange(*view, entity);
    _streams.SubscribeZone(*zone, entity);
    CheckShow(entity);
}

void UnitUpgradeAddedReactiveSystem::CheckShow(GameEntity &entity) {
    TriggerZone *zone = ZoneOf(entity);
    const BuildingView *view = ViewOf(entity);
    if (zone != nullptr && view != nullptr)
        ShowZoneForLevel(*zone, view->Level());
}

} // namespace game
