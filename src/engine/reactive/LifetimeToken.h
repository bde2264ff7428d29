#pragma once
// Ties subscriptions to the life of the object that holds the token as a
// member: when the object is destroyed (or the token ended early), everything
// added is disposed, and later additions are disposed at once.

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subscription.h"

#include <memory>

namespace engine {

class LifetimeToken {
public:
    LifetimeToken() = default;
    ~LifetimeToken() { End(); }
    LifetimeToken(const LifetimeToken &) = delete;
    LifetimeToken &operator=(const LifetimeToken &) = delete;

    void Add(Subscription item) { _bag.Add(std::move(item)); }
    void Add(std::shared_ptr<IDisposable> item) { _bag.Add(std::move(item)); }

    // Ends the lifetime before the owner is destroyed.
    void End() { _bag.Dispose(); }
    bool IsEnded() const { return _bag.IsDisposed(); }

private:
    CompositeDisposable _bag;
};

} // namespace engine
