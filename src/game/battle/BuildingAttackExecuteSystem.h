#pragma once
// Placeholder: the per-frame system of tower attacks. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class BuildingAttackExecuteSystem final : public engine::IExecuteSystem {
public:
    void Execute() override {}
};

} // namespace game
