#pragma once
// The context "Game": 46 component indices, creation index from 0.

#include "engine/ecs/Context.h"
#include "game/core/ecs/GameEntity.h"

namespace game {

class GameContext : public engine::Context<GameEntity> {
public:
    GameContext();
};

} // namespace game
