#pragma once
// Spawns the bots of transporter buildings: one more transporter at every level start and level change of a built
// building.

#include "game/economy/bots/BotSpawnSystem.h"

namespace game {

class ProductionTransporterBotAddedReactiveSystem final : public BotSpawnSystem {
public:
    ProductionTransporterBotAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                                ICharactersController &charactersController,
                                                IBuildingsProvider &buildingsProvider);

protected:
    bool HasRecord(GameEntity &entity) const override;
    const IBuildingsProvider::EntityList &Buildings() override;
    void CheckLevel(GameEntity &entity) override;
};

} // namespace game
