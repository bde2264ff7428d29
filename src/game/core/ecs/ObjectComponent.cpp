#include "game/core/ecs/ObjectComponent.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void ObjectComponent::SetEntity(GameEntity &entity) {
    _entity = &entity;
    Init();
}

void ObjectComponent::OnDestroy() {
    Disposable.Dispose();
}

} // namespace game
