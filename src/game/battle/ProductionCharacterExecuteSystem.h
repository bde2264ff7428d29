#pragma once
// Placeholder: the per-frame system of soldier production. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class ProductionCharacterExecuteSystem final : public engine::IExecuteSystem {
public:
    void Execute() override {}
};

} // namespace game
