#include "game/core/ecs/CharacterView.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

void CharacterView::CreateEntity(GameContext &gameContext, engine::Scope &container) {
    CreateEntityWith(gameContext, container, [this](GameEntity &entity) { entity.AddCharacterView(this); });
}

} // namespace game
