#pragma once
// Placeholder: the reactive system of buildings as battle targets. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class BuildTargetAddedReactiveSystem final : public engine::IReactiveSystem {
public:
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
};

} // namespace game
