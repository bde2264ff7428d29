/*
 * Keeps the number of sellers in step with the building's level. CheckLevel walks the levels from
 * 1 up and requests a bot for each level the current count does not cover; HandOver then lists the
 * delivered bot and gives it the building's tents.
 */
#include "game/economy/bots/ProductionSellerBotAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/bots/BotSpawning.h"
#include "game/economy/bots/OcProductionSellerBot.h"

namespace game {
namespace {

void HandOver(OcProductionSellerBot &building, CharacterView &bot) {
    building.AddBot(bot);
    if (auto *seller = bot.GetComponent<CcSeller>()) {
        // The list of tents goes in first, as the next call has the seller settle on one of them.
        seller->SetAvailableTradeTents(building.tradeTents);
        seller->SetTradeTentWithoutSeller();
    }
}

} // namespace

ProductionSellerBotAddedReactiveSystem::ProductionSellerBotAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    IBuildingsProvider &buildingsProvider)
    : BotSpawnSystem(context.CreateCollector({GameMatcher::ProductionSellerBot().Added()}), signalBus,
                     charactersController, buildingsProvider) {}

bool ProductionSellerBotAddedReactiveSystem::HasRecord(GameEntity &entity) const {
    return entity.hasProductionSellerBot();
}

const IBuildingsProvider::EntityList &ProductionSellerBotAddedReactiveSystem::Buildings() {
    return _buildingsProvider.GetProductionSellerBot();
}

void ProductionSellerBotAddedReactiveSystem::CheckLevel(GameEntity &entity) {
    OcProductionSellerBot *building = entity.productionSellerBot().Data.Get();
    BuildingView *view = ViewOf(entity);
    if (building == nullptr || view == nullptr)
        return;
    for (int32_t level = 1; level <= view->Level(); ++level) {
        // The count includes requested bots. At level 3 with one seller present, level 1 is
        // skipped and levels 2 and 3 each request one.
        if (building->Bots().CountWithWaiting() >= level)
            continue;
        // The first level without data ends the whole walk, so later levels get no seller either.
        if (!building->HasLevelData(level))
            return;
        // Levels start at 1 and rows at 0: level 2 reads levelData[1].
        const ProductionSellerBotLevelData &row = building->levelData[static_cast<size_t>(level - 1)];
        RequestBot<OcProductionSellerBot>(_charactersController, *building, row.character,
                                          SpawnPointOr(row.spawnPoint.Get(), *view), HandOver);
    }
}

} // namespace game
