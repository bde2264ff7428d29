/*
 * Gives a building its guid and then its entity. A missing guid is only logged: the entity is
 * created either way, with the guid field left as it was.
 */
#include "game/core/ecs/BuildingView.h"

#include "engine/kernel/Log.h"
#include "game/core/ecs/GameEntity.h"

namespace game {

void BuildingView::Construct(GameContext &gameContext, engine::Scope &container) {
    // A view without a scene object is treated like one without a guid, and is logged with an
    // empty name.
    std::optional<std::string> mapGuid = GameObject() != nullptr ? GameObject()->MapGuid() : std::nullopt;
    if (mapGuid) {
        guid = *mapGuid;
    } else {
        std::string name = GameObject() != nullptr ? GameObject()->Name() : std::string();
        engine::Log::Error("BuildingView", "error not set guid for " + name);
    }
    CreateEntity(gameContext, container);
}

void BuildingView::CreateEntity(GameContext &gameContext, engine::Scope &container) {
    CreateEntityWith(gameContext, container, [this](GameEntity &entity) { entity.AddBuildingView(this); });
}

} // namespace game
