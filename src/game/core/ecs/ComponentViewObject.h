/*
 * Answers IViewObject's questions by forwarding them to one engine component and the scene object
 * that owns it. Nothing is cached, so each answer reflects the scene at the time of the call. Only
 * a reference is kept, so the component must outlive this adapter.
 */
#pragma once
// The entity side's view of a scene component's object: its name, whether
// it still exists, its entity components and its map guid.

#include "game/battle/MapGuid.h"
#include "game/core/ecs/IViewObject.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace game {

class ComponentViewObject final : public IViewObject {
public:
    explicit ComponentViewObject(const engine::Component &component) : _component(component) {}

    const std::string &Name() const override { return _component.Name(); }
    // An object already waiting for destruction counts as gone, so EntityView::DestroyObject does
    // not request it again.
    bool Exists() const override { return !_component.IsDestroyed() && !_component.GameObject().IsDestroyPending(); }
    void Destroy() override {
        engine::SceneObject &object = _component.GameObject();
        // Destruction goes through the scene manager; an object without one is left as it is.
        if (engine::SceneManager *scenes = object.Manager())
            scenes->Destroy(object);
    }
    std::vector<ObjectComponent *> ObjectComponents() const override {
        return _component.GameObject().GetComponents<ObjectComponent>();
    }
    std::optional<std::string> MapGuid() const override {
        if (const game::MapGuid *mapGuid = _component.GetComponent<game::MapGuid>())
            return mapGuid->Guid();
        return std::nullopt;
    }

private:
    const engine::Component &_component;
};

} // namespace game
