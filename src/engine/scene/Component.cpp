/*
 * Drives the component lifecycle through flags: the created, running, started and destroyed flags
 * flip before their hook is called, so a hook that calls back in finds the new state. Because a
 * hook may destroy the component, Activate and RunUpdate take a handle first and resolve it
 * afterwards before touching any member again.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Transform &Component::GetTransform() const {
    return _owner->GetTransform();
}

const std::string &Component::Name() const {
    return _owner->Name();
}

LifetimeToken Component::Lifetime() const {
    return _owner->Lifetime();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before creation only the flag is kept; Activate reads it later.
    if (_owner == nullptr || !_isCreated)
        return;
    if (enabled)
        Activate();
    else
        Deactivate();
}

void Component::Activate() {
    if (_isDestroyed)
        return;
    ObjectHandle self = Handle();
    if (!_isCreated) {
        _isCreated = true;
        OnCreate();
        if (Object::Resolve(self) == nullptr || _isDestroyed)
            return;
    }
    // Tested after OnCreate, which may itself have disabled the component.
    if (_enabled && !_isRunning && _owner->ActiveInHierarchy() && _owner->IsLive()) {
        _isRunning = true;
        Recount();
        OnEnable();
    }
}

void Component::Deactivate() {
    if (!_isRunning)
        return;
    _isRunning = false;
    Recount();
    OnDisable();
}

void Component::OnUpdate(float) {
    _idlePhases |= Bit(Phase::Update);
}

void Component::OnLateUpdate(float) {
    _idlePhases |= Bit(Phase::LateUpdate);
}

void Component::OnFixedUpdate(float) {
    _idlePhases |= Bit(Phase::FixedUpdate);
}

void Component::RunUpdate(Phase phase, float dt) {
    if (!_isRunning)
        return;
    ObjectHandle self = Handle();
    if (!_isStarted) {
        _isStarted = true;
        OnStart();
        if (Object::Resolve(self) == nullptr || !_isRunning)
            return;
    }
    if ((_idlePhases & Bit(phase)) != 0)
        return;
    switch (phase) {
    case Phase::Update:
        OnUpdate(dt);
        break;
    case Phase::LateUpdate:
        OnLateUpdate(dt);
        break;
    case Phase::FixedUpdate:
        OnFixedUpdate(dt);
        break;
    }
    // An override may have destroyed the component; a base hook touches nothing but the flags.
    if (Object::Resolve(self) == this)
        Recount();
}

void Component::Recount() {
    // The phase bits are 1, 2 and 4. Once a started component has reached all three base hooks,
    // _idlePhases is 7, this turns false and the owner's count drops by one; _isCounted keeps a
    // repeated call from counting twice.
    const bool wants = WantsCalls();
    if (wants == _isCounted || _owner == nullptr)
        return;
    _isCounted = wants;
    _owner->AddCalled(wants ? 1 : -1);
}

void Component::RunDestroy() {
    if (_isDestroyed)
        return;
    // Lets OnDisable run before OnDestroy.
    Deactivate();
    _isDestroyed = true;
    if (_isCreated)
        OnDestroy();
}

} // namespace engine
