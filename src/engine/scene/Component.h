#pragma once
// Base of behaviour attached to a scene object. The scene calls the
// lifecycle hooks: `OnCreate` the first time the object is active in a
// loaded scene, `OnEnable`/`OnDisable` as the component starts and stops
// running, `OnStart` once before its first update, the update hooks every
// frame while it is enabled on an active object, and `OnDestroy` when it
// goes (only if `OnCreate` ran).

#include "engine/scene/Lifetime.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject &GameObject() const { return *_owner; }
    // False until the component is added to an object.
    bool HasGameObject() const { return _owner != nullptr; }
    Transform &GetTransform() const;
    // The object's name.
    const std::string &Name() const;

    // Whether it should run; it runs only while its object is also active.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _isRunning; }
    bool IsDestroyed() const { return _isDestroyed; }

    // The owning object's lifetime.
    LifetimeToken Lifetime() const;

    // Lookups on the owning object (see SceneObject).
    template <class T> T *GetComponent() const;
    template <class T> T *GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T *> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T *GetComponentInParent(bool includeInactive = false) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float dt) { (void)dt; }
    virtual void OnLateUpdate(float dt) { (void)dt; }
    virtual void OnFixedUpdate(float dt) { (void)dt; }
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class ObjectCloner;

    enum class Phase { Update, LateUpdate, FixedUpdate };

    // Brings the hooks in line with whether the object runs.
    void Activate();
    void Deactivate();
    // OnStart first if it has not run yet, then the phase's hook.
    void RunUpdate(Phase phase, float dt);
    void RunDestroy();

    SceneObject *_owner = nullptr;
    bool _enabled = true;
    bool _isCreated = false;
    bool _isRunning = false; // OnEnable ran without a matching OnDisable
    bool _isStarted = false;
    bool _isDestroyed = false;
};

} // namespace engine

#include "engine/scene/SceneObject.h"
