#pragma once
// The scene side of an entity: the base of BuildingView and CharacterView.
// It links its scene object to the entity and handles the two ways their
// lives end: the entity destroyed first (the view then destroys its object
// once) or the object destroyed first (the view flags the entity, which the
// cleanup after the frame destroys). Neither path calls back into the other.

#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityLink.h"
#include "game/core/ecs/IViewObject.h"

#include <memory>

namespace engine {
class Scope;
}

namespace game {

class GameContext;
class GameEntity;

class IEntityView {
public:
    virtual ~IEntityView() = default;
    virtual void Link(GameEntity &entity) = 0;
    virtual IViewObject *GameObject() const = 0;
    virtual GameEntity *Entity() const = 0;
};

// Not itself a scene object: a building view is a scene component, a
// character view a plain object carried by one.
class EntityView : public IEntityView, private engine::IEntityDestroyListener {
public:
    explicit EntityView(std::unique_ptr<IViewObject> gameObject);
    ~EntityView() override;
    EntityView(const EntityView &) = delete;
    EntityView &operator=(const EntityView &) = delete;

    // The view's own scene object.
    IViewObject *GameObject() const override { return _gameObject.get(); }
    // The linked entity while it lives.
    GameEntity *Entity() const override;
    // Binds the view to a new entity: the object's link, then the destroy event.
    void Link(GameEntity &entity) override;
    // Destroys the view's scene object if it still exists.
    virtual void DestroyObject();
    // The destroy hook the views call when their scene object is destroyed.
    void OnDestroyMono();
    bool IsDestroy() const { return _destroyed; }

    // The scene object's link to the entity.
    const engine::EntityLink &ObjectLink() const { return _objectLink; }

protected:
    // Steps shared by the entity's creation in both views: a new entity, the
    // view's own component (added by `addViewComponent`), Link, then each
    // object component in the object's order, injected and given the entity.
    template <class AddViewComponent>
    GameEntity &CreateEntityWith(GameContext &gameContext, engine::Scope &container, AddViewComponent addViewComponent);

private:
    void OnEntityDestroyed(engine::Entity &entity) override;
    // Steps 1 to 3 of the destroy handler.
    void ForgetEntity(engine::Entity &entity);
    void InjectAndSetEntity(GameEntity &entity, engine::Scope &container);
    GameEntity &NewEntity(GameContext &gameContext);

    std::unique_ptr<IViewObject> _gameObject;
    engine::EntityLink _objectLink;
    engine::EntityRef<GameEntity> _entity; // empty until Link
    bool _entityDestroyed = false;         // the view has learned its entity is gone
    bool _destroyed = false;               // its scene object is being destroyed
};

template <class AddViewComponent>
GameEntity &EntityView::CreateEntityWith(GameContext &gameContext, engine::Scope &container,
                                         AddViewComponent addViewComponent) {
    GameEntity &entity = NewEntity(gameContext);
    addViewComponent(entity);
    Link(entity);
    InjectAndSetEntity(entity, container);
    return entity;
}

} // namespace game
