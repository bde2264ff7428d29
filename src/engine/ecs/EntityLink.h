#pragma once
// The link between a scene object and its entity: set once, cleared once.
// It does not keep the entity alive; a destroyed entity reads as none.

#include "engine/ecs/Entity.h"

namespace engine {

class EntityLink {
public:
    // Raises when already linked.
    void Link(Entity &entity);
    // Raises when not linked.
    void Unlink();

    bool IsLinked() const { return _isLinked; }
    // The linked entity while it lives, else nullptr.
    Entity *GetEntity() const { return _isLinked ? _entity.Get() : nullptr; }

private:
    EntityHandle _entity;
    bool _isLinked = false;
};

} // namespace engine
