#pragma once
// The scene object of one unit, as the entity world sees it. It creates its
// entity once, when the character is constructed.

#include "game/core/ecs/EntityView.h"

namespace game {

class CharacterView : public EntityView {
public:
    using EntityView::EntityView;

    // A new entity with CharacterView, Link, then each object component.
    void CreateEntity(GameContext& gameContext, engine::Scope& container);

    bool IsEnemy = false;
};

} // namespace game
