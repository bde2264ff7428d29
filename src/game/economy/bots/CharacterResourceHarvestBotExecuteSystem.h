#pragma once
// Keeps the shown world-space markers of harvester and transporter bots
// facing the main camera, every frame.

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"

#include <vector>

namespace game {

class GameContext;
class ICameraProvider;

class CharacterResourceHarvestBotExecuteSystem final : public engine::IExecuteSystem {
public:
    CharacterResourceHarvestBotExecuteSystem(GameContext &context, ICameraProvider &cameraProvider);
    void Execute() override;

private:
    engine::Group<GameEntity> &_group;
    ICameraProvider &_cameraProvider;
    std::vector<GameEntity *> _buffer;
};

} // namespace game
