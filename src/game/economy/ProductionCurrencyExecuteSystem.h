#pragma once
// Placeholder: the per-frame system of currency production. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class ProductionCurrencyExecuteSystem final : public engine::IExecuteSystem {
public:
    void Execute() override {}
};

} // namespace game
