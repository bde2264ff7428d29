#pragma once
// Placeholder: the per-frame system of squad repair, with its cleanup after the frame. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class SquadRepairExecuteSystem final : public engine::IExecuteSystem, public engine::ICleanupSystem {
public:
    void Execute() override {}
    void Cleanup() override {}
};

} // namespace game
