/*
 * Fills a building up to the number of customers its current level lists. CheckLevel fetches the
 * level's row, skips as many entries as there are bots delivered or awaited, and requests the
 * rest, each with its own character and spawn point. The delivery callback sets up the trader and
 * then adds the bot to the building.
 */
#include "game/economy/bots/ProductionTradeBotAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/bots/BotSpawning.h"
#include "game/economy/bots/OcProductionTraderBot.h"

namespace game {

ProductionTradeBotAddedReactiveSystem::ProductionTradeBotAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    IBuildingsProvider &buildingsProvider)
    : BotSpawnSystem(context.CreateCollector({GameMatcher::ProductionTraderBot().Added()}), signalBus,
                     charactersController, buildingsProvider) {}

bool ProductionTradeBotAddedReactiveSystem::HasRecord(GameEntity &entity) const {
    return entity.hasProductionTraderBot();
}

const IBuildingsProvider::EntityList &ProductionTradeBotAddedReactiveSystem::Buildings() {
    return _buildingsProvider.GetProductionTradeBot();
}

void ProductionTradeBotAddedReactiveSystem::CheckLevel(GameEntity &entity) {
    OcProductionTraderBot *building = entity.productionTraderBot().Data.Get();
    BuildingView *view = ViewOf(entity);
    if (building == nullptr || view == nullptr)
        return;
    const ProductionTraderBotLevelData *row = building->GetProductionTraderBotLevelData(view->Level());
    // A level without a row requests nothing.
    if (row == nullptr)
        return;
    const auto count = static_cast<int32_t>(row->productionTraderBotData.size());
    // The count is the index of the first entry still to fill: with two bots and five entries,
    // entries 2, 3 and 4 are requested. A shorter list at a new level removes nobody.
    for (int32_t i = building->Bots().CountWithWaiting(); i < count; ++i) {
        const ProductionTraderBotData &entry = row->productionTraderBotData[static_cast<size_t>(i)];
        engine::Transform &spawnPoint = SpawnPointOr(entry.spawnPoint.Get(), *view);
        // The callback may run well after this check, so it holds the spawn point through an
        // ObjectRef and not by the local reference.
        RequestBot<OcProductionTraderBot>(_charactersController, *building, entry.character, spawnPoint,
                                          [point = engine::ObjectRef<engine::Transform>(&spawnPoint)](
                                              OcProductionTraderBot &owner, CharacterView &bot) {
                                              if (auto *trader = bot.GetComponent<CcTrader>())
                                                  trader->SetData(&owner, point.Get(), owner.tradeTents);
                                              owner.AddBot(bot);
                                          });
    }
}

} // namespace game
