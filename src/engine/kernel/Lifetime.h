#pragma once
// The lifetime of an object (a scene object, a service). A `LifetimeToken` is a copyable view of
// it: anything that must not outlive the object (a subscription, a timer, a
// tween) registers on the token and is ended with the object.

#include "engine/kernel/Disposable.h"
#include "engine/kernel/SceneEvent.h"

#include <functional>
#include <memory>

namespace engine {

class LifetimeToken {
public:
    using Id = SceneEvent<>::Id;

    // A default token belongs to nothing and reads as ended.
    LifetimeToken() = default;

    bool IsAlive() const { return _state && _state->alive; }
    // Runs the callback when the lifetime ends, or at once if it already has.
    // The id cancels it (0 when it ran at once).
    Id OnEnd(std::function<void()> callback) const;
    void Cancel(Id id) const;
    // Disposes the item when the lifetime ends (at once if it already has).
    void Add(std::shared_ptr<IDisposable> item) const;

private:
    friend class Lifetime;
    struct State {
        bool alive = true;
        SceneEvent<> ended;
    };
    explicit LifetimeToken(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

// Owned by the object whose life it measures; ends on `End()` or destruction.
class Lifetime {
public:
    Lifetime();
    ~Lifetime();
    Lifetime(const Lifetime &) = delete;
    Lifetime &operator=(const Lifetime &) = delete;

    LifetimeToken Token() const { return LifetimeToken(_state); }
    bool IsAlive() const { return _state->alive; }
    // Fires every end callback once, in registration order; later calls do nothing.
    void End();

private:
    std::shared_ptr<LifetimeToken::State> _state;
};

} // namespace engine
