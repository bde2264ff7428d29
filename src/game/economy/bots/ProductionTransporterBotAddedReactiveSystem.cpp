/*
 * Adds transporters to a built building and tells them where to work. CheckLevel requests one
 * character per call, and HandOver, run on delivery, puts the bot on the building's list and
 * passes it the building's zones, tents and converter.
 */
#include "game/economy/bots/ProductionTransporterBotAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/bots/BotSpawning.h"
#include "game/economy/bots/OcProductionTransporterBot.h"

namespace game {
namespace {

void HandOver(OcProductionTransporterBot &building, CharacterView &bot) {
    building.AddBot(bot);
    // The transporter chooses its pickup and drop targets from these three sources; a character
    // without the component is still listed but gets no targets.
    if (auto *transporter = bot.GetComponent<CcResourceTransporter>())
        transporter->SetAvailableZones(building.collectionZones, building.tradeTents, building.resourceConverter);
}

} // namespace

ProductionTransporterBotAddedReactiveSystem::ProductionTransporterBotAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    IBuildingsProvider &buildingsProvider)
    : BotSpawnSystem(context.CreateCollector({GameMatcher::ProductionResourcesTransportBot().Added()}), signalBus,
                     charactersController, buildingsProvider) {}

bool ProductionTransporterBotAddedReactiveSystem::HasRecord(GameEntity &entity) const {
    return entity.hasProductionResourcesTransportBot();
}

const IBuildingsProvider::EntityList &ProductionTransporterBotAddedReactiveSystem::Buildings() {
    return _buildingsProvider.GetProductionTransporterBot();
}

// Every check asks for one more: the delivered ones are not consulted.
void ProductionTransporterBotAddedReactiveSystem::CheckLevel(GameEntity &entity) {
    OcProductionTransporterBot *building = entity.productionResourcesTransportBot().Data.Get();
    BuildingView *view = ViewOf(entity);
    // Level 0 is an unbuilt building, which gets no transporter.
    if (building == nullptr || view == nullptr || view->Level() < 1)
        return;
    // Character and spawn point belong to the building and not to a level, so they are the same
    // for each request. The view stands in when no spawn point is set.
    RequestBot<OcProductionTransporterBot>(_charactersController, *building, building->character,
                                           SpawnPointOr(building->spawnPoint.Get(), *view), HandOver);
}

} // namespace game
