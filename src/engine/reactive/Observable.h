#pragma once
// A stream of values that observers subscribe to. An Observable is a cheap,
// copyable description: each subscription runs its source afresh, and the
// operators below build new descriptions on top of it.
//
// Subscribe takes a value callback (`void(const T&)`, or `void()` when the
// value does not matter) and optionally a completion callback, and returns a
// handle that ends the subscription. A default-made Observable never emits.

#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T> class Observable {
public:
    using ValueType = T;
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFunction subscribe)
        : _subscribe(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

    // Subscribing. The handle ends the subscription; dropping it does not.
    Subscription Subscribe(Observer<T> observer) const {
        if (!observer.onNext)
            observer.onNext = [](const T &) {};
        if (!_subscribe || !*_subscribe)
            return {};
        return (*_subscribe)(std::move(observer));
    }

    // `onNext` takes the value, or nothing when only the event matters.
    template <class OnNext>
    requires std::invocable<OnNext &, const T &> || std::invocable<OnNext &> Subscription Subscribe(OnNext onNext)
    const { return Subscribe(Observer<T>{Wrap(std::move(onNext)), {}}); }

    // As above, with a call when the stream completes.
    template <class OnNext, class OnCompleted>
    requires(std::invocable<OnNext &, const T &> || std::invocable<OnNext &>) &&
        std::invocable<OnCompleted &> Subscription Subscribe(OnNext onNext, OnCompleted onCompleted) const {
        return Subscribe(Observer<T>{Wrap(std::move(onNext)), std::function<void()>(std::move(onCompleted))});
    }

    // Operators.

    // Passes the values for which `predicate` holds.
    template <class Predicate>
    requires std::predicate<const Predicate &, const T &> Observable<T> Where(Predicate predicate)
    const {
        Observable source = *this;
        return Observable<T>([source, predicate](Observer<T> down) {
            auto onNext = std::move(down.onNext);
            return source.Subscribe(Observer<T>{[predicate, onNext](const T &value) {
                                                    if (predicate(value))
                                                        onNext(value);
                                                },
                                                std::move(down.onCompleted)});
        });
    }

    // Passes `selector(value)` for each value.
    template <class Selector, class U = std::decay_t<std::invoke_result_t<const Selector &, const T &>>>
    Observable<U> Select(Selector selector) const {
        Observable source = *this;
        return Observable<U>([source, selector](Observer<U> down) {
            auto onNext = std::move(down.onNext);
            return source.Subscribe(Observer<T>{[selector, onNext](const T &value) { onNext(selector(value)); },
                                                std::move(down.onCompleted)});
        });
    }

    // Passes the first `count` values, then completes and lets go of the source.
    Observable<T> Take(size_t count) const;
    // Drops the first `count` values.
    Observable<T> Skip(size_t count) const;
    // Drops a value equal to the one passed just before it.
    Observable<T> DistinctUntilChanged() const requires std::equality_comparable<T>;
    // Values of this stream and `other` as they come; completes when both have.
    Observable<T> Merge(Observable<T> other) const;

private:
    template <class OnNext> static std::function<void(const T &)> Wrap(OnNext onNext) {
        if constexpr (std::invocable<OnNext &, const T &>) {
            return std::function<void(const T &)>(std::move(onNext));
        } else {
            return [onNext = std::move(onNext)](const T &) mutable { onNext(); };
        }
    }

    std::shared_ptr<const SubscribeFunction> _subscribe;
};

namespace detail {

// Keeps the upstream handle of an operator that ends its own subscription
// (Take, Merge), including when the source emits during Subscribe itself.
struct OperatorLink {
    Subscription upstream;
    bool isDone = false;

    void Finish() {
        isDone = true;
        upstream.Dispose();
    }
};

} // namespace detail

template <class T> Observable<T> Observable<T>::Take(size_t count) const {
    Observable source = *this;
    return Observable<T>([source, count](Observer<T> down) -> Subscription {
        if (count == 0) {
            if (down.onCompleted)
                down.onCompleted();
            return {};
        }
        auto link = std::make_shared<detail::OperatorLink>();
        auto remaining = std::make_shared<size_t>(count);
        // Shared, never moved: a callback may still be running when the
        // subscription ends from inside it.
        auto observer = std::make_shared<Observer<T>>(std::move(down));
        Subscription upstream = source.Subscribe(Observer<T>{[link, remaining, observer](const T &value) {
                                                                 if (link->isDone)
                                                                     return;
                                                                 if (--*remaining > 0) {
                                                                     observer->onNext(value);
                                                                     return;
                                                                 }
                                                                 link->Finish();
                                                                 observer->onNext(value);
                                                                 if (observer->onCompleted)
                                                                     observer->onCompleted();
                                                             },
                                                             [link, observer] {
                                                                 if (link->isDone)
                                                                     return;
                                                                 link->isDone = true;
                                                                 if (observer->onCompleted)
                                                                     observer->onCompleted();
                                                             }});
        link->upstream = upstream;
        if (link->isDone)
            link->upstream.Dispose();
        return Subscription::FromAction([link] { link->Finish(); });
    });
}

template <class T> Observable<T> Observable<T>::Skip(size_t count) const {
    Observable source = *this;
    return Observable<T>([source, count](Observer<T> down) {
        auto skipped = std::make_shared<size_t>(0);
        auto onNext = std::move(down.onNext);
        return source.Subscribe(Observer<T>{[skipped, count, onNext](const T &value) {
                                                if (*skipped < count) {
                                                    ++*skipped;
                                                    return;
                                                }
                                                onNext(value);
                                            },
                                            std::move(down.onCompleted)});
    });
}

template <class T> Observable<T> Observable<T>::DistinctUntilChanged() const requires std::equality_comparable<T> {
    Observable source = *this;
    return Observable<T>([source](Observer<T> down) {
        auto last = std::make_shared<std::optional<T>>();
        auto onNext = std::move(down.onNext);
        return source.Subscribe(Observer<T>{[last, onNext](const T &value) {
                                                if (*last && **last == value)
                                                    return;
                                                *last = value;
                                                onNext(value);
                                            },
                                            std::move(down.onCompleted)});
    });
}

// Values of all sources as they come; completes once every source has.
template <class T> Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>([sources](Observer<T> down) -> Subscription {
        struct State {
            std::vector<Subscription> upstreams;
            size_t running = 0;
            bool isDone = false;
            Observer<T> observer;

            void Finish() {
                isDone = true;
                auto detached = std::move(upstreams);
                upstreams.clear();
                for (auto &s : detached)
                    s.Dispose();
            }
        };
        if (sources.empty()) {
            if (down.onCompleted)
                down.onCompleted();
            return {};
        }
        auto state = std::make_shared<State>();
        state->observer = std::move(down);
        state->running = sources.size();
        for (const auto &source : sources) {
            Subscription s = source.Subscribe(Observer<T>{[state](const T &value) {
                                                              if (!state->isDone)
                                                                  state->observer.onNext(value);
                                                          },
                                                          [state] {
                                                              if (state->isDone || --state->running > 0)
                                                                  return;
                                                              state->Finish();
                                                              if (state->observer.onCompleted)
                                                                  state->observer.onCompleted();
                                                          }});
            if (state->isDone) {
                s.Dispose();
                break;
            }
            state->upstreams.push_back(std::move(s));
        }
        return Subscription::FromAction([state] { state->Finish(); });
    });
}

template <class T, class... More>
requires(std::convertible_to<const More &, Observable<T>> &&...) Observable<T> Merge(const Observable<T> &first,
                                                                                     const More &...more) {
    return Merge(std::vector<Observable<T>>{first, Observable<T>(more)...});
}

template <class T> Observable<T> Observable<T>::Merge(Observable<T> other) const {
    return engine::Merge(std::vector<Observable<T>>{*this, std::move(other)});
}

} // namespace engine
