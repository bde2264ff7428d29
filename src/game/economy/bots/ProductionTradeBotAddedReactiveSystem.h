#pragma once
// Spawns the bots of market-customer buildings: as many customers as the list of the building's level has entries.

#include "game/economy/bots/BotSpawnSystem.h"

namespace game {

class ProductionTradeBotAddedReactiveSystem final : public BotSpawnSystem {
public:
    ProductionTradeBotAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                          ICharactersController &charactersController,
                                          IBuildingsProvider &buildingsProvider);

protected:
    bool HasRecord(GameEntity &entity) const override;
    const IBuildingsProvider::EntityList &Buildings() override;
    void CheckLevel(GameEntity &entity) override;
};

} // namespace game
