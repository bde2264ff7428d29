/*
 * Ties a component's setup to its entity and its subscriptions to the scene object.
 */
#include "game/core/ecs/ObjectComponent.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void ObjectComponent::SetEntity(GameEntity &entity) {
    // Stored before Init, whose overrides call Entity().
    _entity = &entity;
    Init();
}

std::string ObjectComponent::ObjectName() const {
    return HasGameObject() ? Name() : std::string();
}

void ObjectComponent::OnDestroy() {
    Disposable.Dispose();
}

} // namespace game
