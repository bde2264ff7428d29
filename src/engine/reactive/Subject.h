#pragma once
// A stream that its owner pushes values into. Observers are called in the
// order they subscribed, synchronously, before OnNext returns; an exception
// from an observer propagates to the caller of OnNext.
//
// Copies of the subject as an Observable only refer to it weakly: once the
// subject is destroyed they never emit, and handles to its subscriptions are
// harmless. Destroying the subject drops its observers without completing them.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"
#include "engine/reactive/detail/ObserverList.h"

#include <concepts>
#include <memory>

namespace engine {

template <class T> class Subject : public Observable<T> {
public:
    Subject() : Subject(std::make_shared<State>()) {}
    ~Subject() { _state->observers.Clear(); }
    Subject(const Subject &) = delete;
    Subject &operator=(const Subject &) = delete;

    // Pushing.
    void OnNext(const T &value) {
        if (_state->isCompleted)
            return;
        auto keep = _state; // an observer may destroy this subject
        keep->observers.Emit(value);
    }
    void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }
    // Ends the stream: observers get their completion call and are dropped;
    // later values are ignored and later subscribers complete at once.
    void OnCompleted() {
        if (_state->isCompleted)
            return;
        _state->isCompleted = true;
        auto keep = _state;
        keep->observers.Complete();
    }

    bool IsCompleted() const { return _state->isCompleted; }
    bool HasObservers() const { return _state->observers.HasObservers(); }

    // The same stream without the pushing side.
    Observable<T> AsObservable() const { return *this; }

private:
    struct State {
        detail::ObserverList<T> observers;
        bool isCompleted = false;
    };

    explicit Subject(std::shared_ptr<State> state) : Observable<T>(MakeSource(state)), _state(std::move(state)) {}

    static typename Observable<T>::SubscribeFunction MakeSource(const std::shared_ptr<State> &state) {
        std::weak_ptr<State> weakState = state;
        return [weakState](Observer<T> observer) -> Subscription {
            auto state = weakState.lock();
            if (!state)
                return {};
            if (state->isCompleted) {
                if (observer.onCompleted)
                    observer.onCompleted();
                return {};
            }
            std::shared_ptr<detail::ObserverList<T>> list(state, &state->observers);
            return detail::ObserverList<T>::Attach(list, std::move(observer));
        };
    }

    std::shared_ptr<State> _state;
};

} // namespace engine
