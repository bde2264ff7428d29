#pragma once
// Placeholder: the reactive system of character-upgrade zones. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class BuildingCharacterUpgradeAddedReactiveSystem final : public engine::IReactiveSystem {
public:
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
};

} // namespace game
