#pragma once
// Spawns the bots of harvester buildings: one harvester each, once the building and its collection zone's building are
// built.

#include "game/economy/bots/BotSpawnSystem.h"

namespace game {

class CharacterView;
class OcProductionResourcesBot;

class ProductionResourcesBotAddedReactiveSystem final : public BotSpawnSystem {
public:
    ProductionResourcesBotAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                              ICharactersController &charactersController,
                                              IBuildingsProvider &buildingsProvider);

    // Puts a delivered harvester to work for the building: its stock zone and the building's list.
    static void HandOver(OcProductionResourcesBot &building, CharacterView &bot);

protected:
    bool HasRecord(GameEntity &entity) const override;
    const IBuildingsProvider::EntityList &Buildings() override;
    void CheckLevel(GameEntity &entity) override;
};

} // namespace game
