/*
 * Finds a building's level through its entity and a progress bar through the scene hierarchy,
 * accepting missing links in both. The bar lookup writes its result into the caller's reference,
 * which serves as the cache.
 */
#include "game/buildings/components/BarracksLookups.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/Component.h"

namespace game {

int32_t BuildingLevelOf(const GameEntity *entity) {
    if (entity == nullptr || !entity->hasBuildingView())
        return 0;
    const BuildingView *view = entity->buildingView().BuildingView.Get();
    return view != nullptr ? view->Level() : 0;
}

// A failed search leaves `bar` empty, so the next call searches again. An owner without an object
// skips the search and yields null.
CanvasProgressBar *FindProgressBar(const engine::Component &owner, engine::ObjectRef<CanvasProgressBar> &bar) {
    if (bar.Get() == nullptr && owner.HasGameObject())
        bar = owner.GameObject().GetComponentInChildren<CanvasProgressBar>(true);
    return bar.Get();
}

} // namespace game
