#pragma once
// Towers: every frame each shooting building counts its timer down and, once
// it has run out, shoots the nearest opposing unit within its reach.

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"

#include <vector>

namespace engine {
class Time;
}

namespace game {

class GameContext;
class ICharactersController;

class BuildingAttackExecuteSystem final : public engine::IExecuteSystem {
public:
    BuildingAttackExecuteSystem(GameContext &context, ICharactersController &charactersController, engine::Time &time);

    void Execute() override;

private:
    void Step(GameEntity &entity, float deltaTime);

    engine::Group<GameEntity> &_group;
    ICharactersController &_charactersController;
    engine::Time &_time;
    std::vector<GameEntity *> _buffer; // reused every frame
};

} // namespace game
