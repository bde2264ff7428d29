/*
 * Requests a harvester for a building and, on delivery, ties it to that building and its
 * collection zone. The collector picks up entities that gain the record, CheckLevel decides
 * whether a bot is due, and RequestBot calls HandOver with the finished character. The count of
 * delivered and awaited bots keeps repeated checks from asking twice.
 */
#include "game/economy/bots/ProductionResourcesBotAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/economy/bots/BotSpawning.h"
#include "game/economy/bots/CcResourceHarvest.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/production/OcCollectionZone.h"

#include "engine/behaviour/Blackboard.h"

namespace game {
namespace {

// A zone without an entity or a building view counts as level 0, the same as an unbuilt one.
int32_t ZoneBuildingLevel(const OcCollectionZone &zone) {
    GameEntity *entity = zone.Entity();
    const BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Level() : 0;
}

} // namespace

ProductionResourcesBotAddedReactiveSystem::ProductionResourcesBotAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    IBuildingsProvider &buildingsProvider)
    : BotSpawnSystem(context.CreateCollector({GameMatcher::ProductionResourcesBot().Added()}), signalBus,
                     charactersController, buildingsProvider) {}

void ProductionResourcesBotAddedReactiveSystem::HandOver(OcProductionResourcesBot &building, CharacterView &bot) {
    OcCollectionZone *zone = building.CollectionZone();
    if (auto *harvest = bot.GetComponent<CcResourceHarvest>())
        harvest->SetData(building, zone);
    // The key is written even without a zone, so the behaviour graph then finds a null stock zone
    // and not an older value.
    if (engine::Blackboard *blackboard = bot.Blackboard())
        blackboard->Set<StockZone *>("StockZone", zone != nullptr ? zone->StockZone() : nullptr);
    building.AddBot(bot);
}

bool ProductionResourcesBotAddedReactiveSystem::HasRecord(GameEntity &entity) const {
    return entity.hasProductionResourcesBot();
}

const IBuildingsProvider::EntityList &ProductionResourcesBotAddedReactiveSystem::Buildings() {
    return _buildingsProvider.GetProductionResourcesBot();
}

void ProductionResourcesBotAddedReactiveSystem::CheckLevel(GameEntity &entity) {
    OcProductionResourcesBot *building = entity.productionResourcesBot().Data.Get();
    BuildingView *view = ViewOf(entity);
    if (building == nullptr || view == nullptr || view->Level() < 1)
        return;
    OcCollectionZone *zone = building->CollectionZone();
    // One bot on its way is enough to stop here, so a level change during a delivery asks for
    // nothing more.
    if (zone == nullptr || ZoneBuildingLevel(*zone) < 1 || building->Bots().CountWithWaiting() != 0)
        return;
    engine::Transform *spawnPoint = building->SpawnPoint();
    // There is no fallback to the building's own position here: without a spawn point nothing is
    // requested.
    if (spawnPoint == nullptr)
        return;
    RequestBot<OcProductionResourcesBot>(_charactersController, *building, building->Character(), *spawnPoint,
                                         HandOver);
}

} // namespace game
