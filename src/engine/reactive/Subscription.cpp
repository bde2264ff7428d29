/*
 * Lets a callback run at most once behind a disposable, and passes a handle's target on to bags
 * and lifetime tokens. Other copies of a handle stay non-empty after one is disposed, so the
 * target itself must tolerate a second Dispose.
 */
#include "engine/reactive/Subscription.h"

#include "engine/kernel/Lifetime.h"
#include "engine/reactive/CompositeDisposable.h"

namespace engine {
namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}

    void Dispose() override {
        // Moved out first so a re-entrant dispose from inside the action is a no-op.
        auto action = std::move(_action);
        // A moved-from std::function is left in an unspecified state; this makes it surely empty.
        _action = nullptr;
        if (action)
            action();
    }

private:
    std::function<void()> _action;
};

} // namespace

Subscription Subscription::FromAction(std::function<void()> onDispose) {
    return Subscription(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

void Subscription::Dispose() {
    // The local keeps the target alive even if this handle is destroyed during the call.
    auto target = std::move(_target);
    _target = nullptr;
    if (target)
        target->Dispose();
}

Subscription Subscription::AddTo(CompositeDisposable &bag) const {
    bag.Add(*this);
    return *this;
}

Subscription Subscription::AddTo(const LifetimeToken &token) const {
    token.Add(std::make_shared<Subscription>(*this));
    return *this;
}

} // namespace engine
