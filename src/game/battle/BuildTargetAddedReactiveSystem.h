#pragma once
// Placeholder: the reactive system of buildings as battle targets. Its owner replaces it.

#include "game/battle/IBuildTargetAddedReactiveSystem.h"

#include "engine/ecs/Systems.h"

namespace game {

class BuildTargetAddedReactiveSystem final : public engine::IReactiveSystem, public IBuildTargetAddedReactiveSystem {
public:
    void SpawnNonDestroyedPrefab(GameEntity &) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
};

} // namespace game
