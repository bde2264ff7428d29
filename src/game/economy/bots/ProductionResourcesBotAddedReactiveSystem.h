#pragma once
// Spawns the bots of harvester buildings: one harvester each, once the building and its collection zone's building are
// built.

#include "game/economy/bots/BotSpawnSystem.h"

namespace game {

class ProductionResourcesBotAddedReactiveSystem final : public BotSpawnSystem {
public:
    ProductionResourcesBotAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                              ICharactersController &charactersController,
                                              IBuildingsProvider &buildingsProvider);

protected:
    bool HasRecord(GameEntity &entity) const override;
    const IBuildingsProvider::EntityList &Buildings() override;
    void CheckLevel(GameEntity &entity) override;
};

} // namespace game
