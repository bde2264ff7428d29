/*
 * Ending a lifetime flips the flag it shares with its tokens, then fires the callbacks they
 * registered.
 */
#include "engine/kernel/Lifetime.h"

namespace engine {

LifetimeToken::Id LifetimeToken::OnEnd(std::function<void()> callback) const {
    if (!IsAlive()) {
        callback();
        return 0;
    }
    return _state->ended.Subscribe(std::move(callback));
}

void LifetimeToken::Cancel(Id id) const {
    if (_state)
        _state->ended.Unsubscribe(id);
}

void LifetimeToken::Add(std::shared_ptr<IDisposable> item) const {
    if (!item)
        return;
    OnEnd([item] { item->Dispose(); });
}

Lifetime::Lifetime() : _state(std::make_shared<LifetimeToken::State>()) {}

Lifetime::~Lifetime() {
    End();
}

void Lifetime::End() {
    if (!_state->alive)
        return;
    // Cleared before the callbacks fire, so a nested End returns and a callback registered
    // meanwhile runs at once instead of joining the list.
    _state->alive = false;
    _state->ended.Invoke();
    _state->ended.Clear();
}

} // namespace engine
