#pragma once
// The hooks a scope finds on the objects it makes. A registered class that
// derives from one of these gets the call; the dispose hook is IDisposable.

#include "engine/kernel/Disposable.h"

namespace engine {

// Start-up: once, after the scope is built, sorted by start-up order.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Every frame's update, in registration order, parent scope first.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// Every frame's late update, in registration order, parent scope first.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// Every fixed step, in registration order, parent scope first.
class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

// After Scope::Inject has called Construct.
class IInitAfterInject {
public:
    virtual ~IInitAfterInject() = default;
    virtual void InitAfterInject() = 0;
};

} // namespace engine
