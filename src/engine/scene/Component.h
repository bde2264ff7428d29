#pragma once
// Base of behaviour attached to a scene object. The scene calls the
// lifecycle hooks: `OnCreate` the first time the object is active in a
// loaded scene, `OnEnable`/`OnDisable` as the component starts and stops
// running, `OnStart` once before its first update, the update hooks every
// frame while it is enabled on an active object, and `OnDestroy` when it
// goes (only if `OnCreate` ran). While it runs it also hears of changes to
// the hierarchy around its object.
//
// The scene calls only the update hooks a component overrides: the base
// hooks are private, and the first call that reaches one tells the scene to
// leave the component out of that phase from then on.

#include "engine/scene/Lifetime.h"
#include "engine/scene/Object.h"

#include <cstdint>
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
    virtual void OnDestroy() {}
    // The object moved under another parent (or to its scene's roots).
    virtual void OnParentChanged() {}
    // A child of the object was added, removed or moved to another sibling place.
    virtual void OnChildrenChanged() {}

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class ObjectCloner;

    enum class Phase { Update, LateUpdate, FixedUpdate };
    static constexpr uint8_t kAllPhases = 0b111;
    static constexpr uint8_t Bit(Phase phase) { return static_cast<uint8_t>(1u << static_cast<unsigned>(phase)); }

    // Reaching one of these marks the phase as one the component has no hook for.
    virtual void OnUpdate(float dt);
    virtual void OnLateUpdate(float dt);
    virtual void OnFixedUpdate(float dt);

    // Brings the hooks in line with whether the object runs.
    void Activate();
    void Deactivate();
    // OnStart first if it has not run yet, then the phase's hook.
    void RunUpdate(Phase phase, float dt);
    void RunDestroy();
    // Whether the scene still calls it: while it runs, until it has started
    // and shown it has no hook of the phase.
    bool WantsPhase(Phase phase) const { return _isRunning && (!_isStarted || (_idlePhases & Bit(phase)) == 0); }
    bool WantsCalls() const { return _isRunning && (!_isStarted || _idlePhases != kAllPhases); }
    // Brings the owner's count of called components in line with WantsCalls.
    void Recount();

    SceneObject *_owner = nullptr;
    bool _enabled = true;
    bool _isCreated = false;
    bool _isRunning = false; // OnEnable ran without a matching OnDisable
    bool _isStarted = false;
    bool _isDestroyed = false;
    bool _isCounted = false; // in the owner's count of called components
    uint8_t _idlePhases = 0; // phases whose base hook was reached
};

} // namespace engine

#include "engine/scene/SceneObject.h"
