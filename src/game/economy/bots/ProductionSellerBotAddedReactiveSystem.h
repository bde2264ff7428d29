#pragma once
// Spawns the bots of seller buildings: one seller per level, from that level's row.

#include "game/economy/bots/BotSpawnSystem.h"

namespace game {

class ProductionSellerBotAddedReactiveSystem final : public BotSpawnSystem {
public:
    ProductionSellerBotAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                           ICharactersController &charactersController,
                                           IBuildingsProvider &buildingsProvider);

protected:
    bool HasRecord(GameEntity &entity) const override;
    const IBuildingsProvider::EntityList &Buildings() override;
    void CheckLevel(GameEntity &entity) override;
};

} // namespace game
