#pragma once
// Placeholder: the per-frame system of ballista canvases. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class BallistaExecuteSystem final : public engine::IExecuteSystem {
public:
    void Execute() override {}
};

} // namespace game
