#pragma once
// Base of the scene components that belong to an entity (building components
// begin with Oc, character components with Cc). The view that creates the
// entity injects each of them and then calls `SetEntity`, whose `Init` adds
// the component's own record to the entity.

#include "engine/ecs/Entity.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"

#include <string>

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

class ObjectComponent : public engine::Component, public IObjectComponent {
public:
    // Stores the entity, then runs Init.
    void SetEntity(GameEntity &entity) override;
    // The entity while it lives, else nullptr.
    GameEntity *Entity() const { return _entity.Get(); }
    // The object's name for log lines; "" for a component on no object.
    std::string ObjectName() const;

    // Injects the component's dependencies from the level container. A
    // component with dependencies overrides it with `container.Inject(*this)`.
    virtual void Inject(engine::Scope &container) { (void)container; }

    // Subscriptions of the component and of the systems that wire it; released
    // when the scene object is destroyed.
    engine::CompositeDisposable Disposable;

protected:
    virtual void Init() {}
    void OnDestroy() override;

private:
    engine::EntityRef<GameEntity> _entity;
};

} // namespace game
