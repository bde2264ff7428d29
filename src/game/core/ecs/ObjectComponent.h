#pragma once
// Base of the scene components that belong to an entity. The view that
// creates the entity injects each of them and then calls `SetEntity`, whose
// `Init` adds the component's own record to the entity.

#include "engine/ecs/Entity.h"
#include "engine/scene/Object.h"

namespace engine {
class Scope;
}

namespace game {

class GameEntity;

class IObjectComponent {
public:
    virtual ~IObjectComponent() = default;
    virtual void SetEntity(GameEntity &entity) = 0;
};

class ObjectComponent : public engine::Object, public IObjectComponent {
public:
    // Stores the entity, then runs Init.
    void SetEntity(GameEntity &entity) override;
    // The entity while it lives, else nullptr.
    GameEntity *Entity() const { return _entity.Get(); }

    // Injects the component's dependencies from the level container. A
    // component with dependencies overrides it with `container.Inject(*this)`.
    virtual void Inject(engine::Scope &container) { (void)container; }

protected:
    virtual void Init() {}

private:
    engine::EntityRef<GameEntity> _entity;
};

} // namespace game
