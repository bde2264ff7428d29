#pragma once
// Placeholder: what the buildings service asks of the battle-target system.
// Its owner fills it in.

namespace game {

class GameEntity;

class IBuildTargetAddedReactiveSystem {
public:
    virtual ~IBuildTargetAddedReactiveSystem() = default;

    // Puts the building's remains (its non-destroyed template) in its place.
    virtual void SpawnNonDestroyedPrefab(GameEntity &entity) = 0;
};

} // namespace game
