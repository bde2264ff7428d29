#pragma once
// A value that can be observed: a subscriber receives the current value at
// once, then every change. Setting a value equal to the current one notifies
// nobody. Delivery follows Subject's rules.

#include "engine/reactive/Observable.h"
#include "engine/reactive/detail/ObserverList.h"

#include <concepts>
#include <memory>
#include <utility>

namespace engine {

template <std::equality_comparable T> class ReactiveProperty : public Observable<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : ReactiveProperty(std::make_shared<State>(std::move(initial))) {}
    ~ReactiveProperty() { _state->observers.Clear(); }
    ReactiveProperty(const ReactiveProperty &) = delete;
    ReactiveProperty &operator=(const ReactiveProperty &) = delete;

    const T &Value() const { return _state->value; }

    // Stores the value and notifies the observers when it differs from the current one.
    void SetValue(T value) {
        if (_state->value == value)
            return;
        _state->value = std::move(value);
        auto keep = _state;            // an observer may destroy this property
        const T current = keep->value; // observers see this value even if one of them sets another
        keep->observers.Emit(current);
    }

    bool HasObservers() const { return _state->observers.HasObservers(); }

    // The same stream without the setting side.
    Observable<T> AsObservable() const { return *this; }

private:
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        detail::ObserverList<T> observers;
    };

    explicit ReactiveProperty(std::shared_ptr<State> state)
        : Observable<T>(MakeSource(state)), _state(std::move(state)) {}

    static typename Observable<T>::SubscribeFunction MakeSource(const std::shared_ptr<State> &state) {
        std::weak_ptr<State> weakState = state;
        return [weakState](Observer<T> observer) -> Subscription {
            auto state = weakState.lock();
            if (!state)
                return {};
            // Added before the current value goes out, so a change made while
            // it is delivered reaches this observer too.
            auto entry = state->observers.Add(std::move(observer));
            std::shared_ptr<detail::ObserverList<T>> list(state, &state->observers);
            Subscription handle = detail::ObserverList<T>::MakeHandle(list, entry);
            const T current = state->value;
            try {
                entry->onNext(current);
            } catch (...) {
                handle.Dispose();
                throw;
            }
            return handle;
        };
    }

    std::shared_ptr<State> _state;
};

} // namespace engine
