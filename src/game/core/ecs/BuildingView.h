#pragma once
// The scene object of one building, as the entity world sees it. It creates
// its entity when the level loader injects it.

#include "game/core/ecs/EntityView.h"

#include <cstdint>
#include <string>

namespace game {

class BuildingData;
class UpgradeBuildingData;

class BuildingView : public EntityView {
public:
    using EntityView::EntityView;

    // Injection: takes the guid from the object's MapGuid (logged when
    // missing), then creates the entity.
    void Construct(GameContext &gameContext, engine::Scope &container);
    // A new entity with BuildingView, Link, then each object component.
    void CreateEntity(GameContext &gameContext, engine::Scope &container);

    std::string guid;                           // key of the building's saved record
    int32_t level = 0;                          // 0: not built
    bool isEnemy = false;                       // belongs to the enemy side
    BuildingData *buildingData = nullptr;       // definition asset (not owned)
    UpgradeBuildingData *upgradeData = nullptr; // may be absent (not owned)
};

} // namespace game
