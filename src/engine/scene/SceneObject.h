#pragma once
// One object of a scene: a name, a tag, a layer, its own active flag, a
// transform in the hierarchy and an ordered list of components. An object
// with no scene is detached (a template's tree): its components are built
// but never called.

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class SceneManager;

class SceneObject final : public Object {
public:
    // A detached object; scenes and `SceneManager::CreateObject` make live ones.
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;

    // Identity
    const std::string &Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string &Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    // Activity: active in hierarchy when it and every ancestor are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Place
    Transform &GetTransform() { return _transform; }
    const Transform &GetTransform() const { return _transform; }
    Scene *GetScene() const { return _scene; }
    // The manager of the object's scene; nullptr while detached.
    SceneManager *Manager() const;
    // A descendant by child name or "A/B" path; nullptr when absent.
    SceneObject *FindChild(std::string_view path) const;

    // Components, in the order they were added.
    template <class T, class... Args> T &AddComponent(Args &&...args);
    Component &AddComponent(std::unique_ptr<Component> component);
    // Ends the component now (OnDisable, OnDestroy) and removes it.
    void RemoveComponent(Component &component);
    size_t ComponentCount() const { return _components.size(); }
    Component &ComponentAt(size_t index) const { return *_components[index]; }

    // Lookups. `T` may also be `Transform`. "InChildren" starts with this
    // object and walks the hierarchy depth first; "InParent" walks up.
    template <class T> T *GetComponent() const;
    template <class T> std::vector<T *> GetComponents() const;
    template <class T> T *GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T *> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T *GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T *> GetComponentsInParent(bool includeInactive = false) const;

    // Lifetime: the event fires once, after the components' OnDestroy.
    SceneEvent<SceneObject &> &Destroyed() { return _destroyed; }
    LifetimeToken Lifetime() const { return _lifetime.Token(); }
    // Destroy was asked for and is pending (end of frame or a delay).
    bool IsDestroyPending() const { return _isDestroyPending; }

    // Hierarchy walk: children in order.
    size_t ChildCount() const { return _children.size(); }
    SceneObject &ChildAt(size_t index) const { return *_children[index]; }

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class ObjectCloner;
    friend class ObjectTreeReader;

    // Recomputes active-in-hierarchy below here and calls the hooks that changed.
    void RefreshActivation();
    bool IsLive() const;
    void AttachToScene(Scene *scene);
    // Moves the owning pointer of this object under a new parent or to the
    // end of a scene's roots; false when it cannot be taken (a detached root).
    bool MoveTo(SceneObject *parent, Scene *scene);
    // Takes this object out of its parent's or scene's list; nullptr for a detached root.
    std::unique_ptr<SceneObject> Release();
    // Appends a parentless object as the last child; scene and hooks are the caller's.
    SceneObject &AdoptChild(std::unique_ptr<SceneObject> child);
    std::vector<std::unique_ptr<SceneObject>> *OwningList() const;
    int SiblingIndexInScene() const;
    void SetSiblingIndex(int index); // -1: last
    // OnDisable and OnDestroy over the subtree, children first, with destroy events.
    void RunDestroy();
    // Adds to the count of called components of this object and its ancestors.
    void AddCalled(int delta);
    // Calls a hierarchy hook on the components that run.
    void NotifyRunning(void (Component::*hook)());
    // After a move from `oldParent` (none: from the roots): the hooks of this object and of both parents.
    void NotifyMoved(ObjectHandle oldParent);
    void NoteHierarchyChange() const;
    template <class T> void CollectInChildren(std::vector<T *> &out, bool includeInactive, bool firstOnly) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = Layers::kDefault;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _isDestroyPending = false;
    bool _isDestroyRun = false;
    Transform _transform{*this};
    Scene *_scene = nullptr;
    SceneObject *_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    // Components here and below that the scene calls each frame; the frame
    // skips subtrees without any.
    int _calledBelow = 0;
    SceneEvent<SceneObject &> _destroyed;
    engine::Lifetime _lifetime;
};

// ---- templates ----

namespace detail {
template <class T> T *CastComponent(Component *component) {
    if constexpr (std::is_same_v<T, Component>)
        return component;
    else
        return dynamic_cast<T *>(component);
}
} // namespace detail

template <class T, class... Args> T &SceneObject::AddComponent(Args &&...args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    return static_cast<T &>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T *SceneObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform *>(&_transform);
    } else {
        for (const auto &component : _components) {
            if (component->IsDestroyed())
                continue;
            if (T *typed = detail::CastComponent<T>(component.get()))
                return typed;
        }
        return nullptr;
    }
}

template <class T> std::vector<T *> SceneObject::GetComponents() const {
    std::vector<T *> found;
    if constexpr (std::is_same_v<T, Transform>) {
        found.push_back(const_cast<Transform *>(&_transform));
    } else {
        for (const auto &component : _components) {
            if (component->IsDestroyed())
                continue;
            if (T *typed = detail::CastComponent<T>(component.get()))
                found.push_back(typed);
        }
    }
    return found;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T *> &out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy)
        return;
    if (firstOnly) {
        if (T *own = GetComponent<T>()) {
            out.push_back(own);
            return;
        }
    } else {
        for (T *own : GetComponents<T>())
            out.push_back(own);
    }
    for (const auto &child : _children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T> T *SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T *> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T *> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T *> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T> T *SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject *at = this; at != nullptr; at = at->_parent) {
        if (!includeInactive && !at->_activeInHierarchy)
            continue;
        if (T *found = at->GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <class T> std::vector<T *> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T *> found;
    for (const SceneObject *at = this; at != nullptr; at = at->_parent) {
        if (!includeInactive && !at->_activeInHierarchy)
            continue;
        for (T *own : at->GetComponents<T>())
            found.push_back(own);
    }
    return found;
}

template <class T> T *Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T> T *Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T *> Component::GetComponentsInChildren(bool includeInactive) const {
    return _owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T *Component::GetComponentInParent(bool includeInactive) const {
    return _owner->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
