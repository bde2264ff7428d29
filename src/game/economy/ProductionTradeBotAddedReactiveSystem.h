#pragma once
// Placeholder: the reactive system that spawns market customer bots. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class ProductionTradeBotAddedReactiveSystem final : public engine::IReactiveSystem {
public:
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
};

} // namespace game
