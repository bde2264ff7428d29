#pragma once
// Refreshes a barracks' squad zone whenever the barracks levels up: the
// zone shows the layout of the new level and the squad moves into it.

#include "engine/ecs/ReactiveSystem.h"

#include <vector>

namespace game {

class GameContext;
class GameEntity;
class IProduceZoneAddedReactiveSystem;

class ProductionCharacterAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity> {
public:
    using ReactiveSystem::Execute;

    ProductionCharacterAddedReactiveSystem(GameContext &context, IProduceZoneAddedReactiveSystem &produceZones);

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    IProduceZoneAddedReactiveSystem &_produceZones;
};

} // namespace game
