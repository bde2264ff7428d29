/*
 * Ties the lifetime of a scene object to that of its entity through two flags and a destroy
 * subscription. Link starts the tie, and ForgetEntity ends it from whichever side goes first. The
 * flags are set before the other side is told, which stops the two destroy paths from calling each
 * other in a loop.
 */
#include "game/core/ecs/EntityView.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponent.h"

namespace game {

EntityView::EntityView(std::unique_ptr<IViewObject> gameObject) : _gameObject(std::move(gameObject)) {}

EntityView::~EntityView() {
    // A view freed without its destroy hook must not stay subscribed.
    if (_entity.IsEmpty() || _entityDestroyed)
        return;
    if (GameEntity *entity = Entity())
        entity->UnsubscribeDestroy(*this);
}

GameEntity *EntityView::Entity() const {
    return _entity.Get();
}

void EntityView::Link(GameEntity &entity) {
    _entityDestroyed = false;
    _entity = &entity;
    _objectLink.Link(entity);
    entity.SubscribeDestroy(*this);
}

void EntityView::DestroyObject() {
    if (_gameObject && _gameObject->Exists())
        _gameObject->Destroy();
}

void EntityView::ForgetEntity(engine::Entity &entity) {
    _entityDestroyed = true;
    entity.UnsubscribeDestroy(*this);
    _objectLink.Unlink();
}

void EntityView::OnEntityDestroyed(engine::Entity &entity) {
    ForgetEntity(entity);
    if (!_destroyed)
        DestroyObject();
}

void EntityView::OnDestroyMono() {
    if (_entity.IsEmpty())
        return;
    // The entity went first and may have caused this very call through DestroyObject, so there is
    // nothing left to flag or unlink.
    if (_entityDestroyed) {
        _destroyed = true;
        return;
    }
    GameEntity *entity = Entity();
    if (entity != nullptr)
        entity->isDestroyed(true);
    _destroyed = true;
    // Checked again because the entity may have been forgotten while it was being flagged.
    if (!_entityDestroyed && entity != nullptr)
        ForgetEntity(*entity);
}

GameEntity &EntityView::NewEntity(GameContext &gameContext) {
    return *gameContext.CreateEntity();
}

void EntityView::InjectAndSetEntity(GameEntity &entity, engine::Scope &container) {
    if (!_gameObject)
        return;
    for (ObjectComponent *component : _gameObject->ObjectComponents()) {
        if (component == nullptr)
            continue;
        // Dependencies go in first, so a component already has them when it receives its entity.
        component->Inject(container);
        component->SetEntity(entity);
    }
}

} // namespace game
