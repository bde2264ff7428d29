#pragma once
// Placeholder: the reactive system run when a building stops being a battle target. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class BuildTargetRemovedReactiveSystem final : public engine::IReactiveSystem {
public:
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
};

} // namespace game
