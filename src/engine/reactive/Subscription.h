#pragma once
// A handle to something that can be released once: a stream subscription, a
// scheduled call, any disposable. Copies share the same target; disposing any
// copy releases it, and disposing again is harmless. Dropping a handle does
// not release anything: tie it to a bag or a lifetime token for that.

#include "engine/kernel/Disposable.h"

#include <functional>
#include <memory>

namespace engine {

class CompositeDisposable;
class LifetimeToken;

class Subscription final : public IDisposable {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> target) : _target(std::move(target)) {}

    // A handle that runs `onDispose` the first time it is disposed.
    static Subscription FromAction(std::function<void()> onDispose);

    // Releases the target; later calls do nothing.
    void Dispose() override;
    // True for a default-made handle or one already disposed through this copy.
    bool IsEmpty() const { return _target == nullptr; }

    // Hands the target to a bag or a token, which releases it when it is
    // disposed or ends; returns a handle to the same target.
    Subscription AddTo(CompositeDisposable &bag) const;
    Subscription AddTo(const LifetimeToken &token) const;

private:
    std::shared_ptr<IDisposable> _target;
};

} // namespace engine
