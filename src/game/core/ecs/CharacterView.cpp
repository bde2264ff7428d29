/*
 * Creates a character's entity with a pointer back to this view, and looks up its guid through the
 * scene object.
 */
#include "game/core/ecs/CharacterView.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/core/ecs/GameEntity.h"

namespace game {

void CharacterView::CreateEntity(GameContext &gameContext, engine::Scope &container) {
    CreateEntityWith(gameContext, container, [this](GameEntity &entity) { entity.AddCharacterView(this); });
}

const std::string &CharacterView::Guid() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kNone;
    return GameObject() != nullptr ? _mapGuid.Guid(*GameObject()) : kNone;
}

void CharacterView::SetOcBuildingTarget(OcBuildingTarget *target) {
    ocBuildingTarget = target;
}

} // namespace game
