#pragma once
// Placeholder: the per-frame system of worker-bot canvases. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class CharacterResourceHarvestBotExecuteSystem final : public engine::IExecuteSystem {
public:
    void Execute() override {}
};

} // namespace game
