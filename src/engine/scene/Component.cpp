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
    if (_enabled && !_isRunning && _owner->ActiveInHierarchy() && _owner->IsLive()) {
        _isRunning = true;
        OnEnable();
    }
}

void Component::Deactivate() {
    if (!_isRunning)
        return;
    _isRunning = false;
    OnDisable();
}

void Component::RunUpdate(Phase phase, float dt) {
    if (!_isRunning)
        return;
    if (!_isStarted) {
        _isStarted = true;
        ObjectHandle self = Handle();
        OnStart();
        if (Object::Resolve(self) == nullptr || !_isRunning)
            return;
    }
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
}

void Component::RunDestroy() {
    if (_isDestroyed)
        return;
    Deactivate();
    _isDestroyed = true;
    if (_isCreated)
        OnDestroy();
}

} // namespace engine
