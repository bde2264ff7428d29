#pragma once
// The typed signal bus of one scope. Signal types are declared per scope; a
// child bus (a level) also reaches every type its parent chain declared.
//
// Fire is synchronous: the current observers of the type run in subscription
// order before it returns, a signal fired from inside an observer is
// delivered at once (nested), and an observer's exception propagates to the
// firer. Firing with no observer does nothing; firing or observing a type no
// bus in the chain declared logs an error and delivers nothing.
//
// Dispose drops every subscription made through this bus, also those to the
// parent's types, so a scope's observers never outlive the scope.
//
// A signal type is a record carrying its name: `static constexpr const char* kName`.
// Main thread only, like every observer it calls.

#include "engine/kernel/Disposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subscription.h"
#include "engine/reactive/detail/ObserverList.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class T>
concept SignalType = std::copy_constructible<T> && requires {
    { T::kName } -> std::convertible_to<const char *>;
};

class SignalBus final : public IDisposable {
public:
    // The application bus.
    SignalBus();
    // A child bus: reaches the parent's declarations; the parent must outlive it.
    explicit SignalBus(SignalBus &parent);
    ~SignalBus() override;
    SignalBus(const SignalBus &) = delete;
    SignalBus &operator=(const SignalBus &) = delete;

    // Declaring. A type already declared here or in a parent is refused (logged).
    template <SignalType T> void Declare();

    // True when this bus or a parent declared the type.
    template <SignalType T> bool IsDeclared() const { return Find<T>() != nullptr; }
    // The names this bus declared, in declaration order (parents not included).
    const std::vector<std::string> &Declarations() const { return _names; }

    // Firing.
    template <SignalType T> void Fire(const T &signal);
    // Builds the signal from its fields in order and fires it.
    template <SignalType T, class... Args>
    requires std::constructible_from<T, Args &&...>
    void Fire(Args &&...args) {
        const T signal(std::forward<Args>(args)...);
        Fire<T>(signal);
    }

    // Observing: the type's signals as a stream. Subscriptions made through it
    // end when this bus is disposed.
    template <SignalType T> Observable<T> GetStream();

    // Drops every subscription made through this bus; later ones are refused.
    void Dispose() override;
    bool IsDisposed() const { return _isDisposed; }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
        virtual void Clear() = 0;
    };
    template <class T> struct Channel final : ChannelBase {
        std::shared_ptr<detail::ObserverList<T>> observers = std::make_shared<detail::ObserverList<T>>();
        void Clear() override { observers->Clear(); }
    };

    template <class T> Channel<T> *Find() const;
    template <class T> Channel<T> *FindOwn() const;

    struct Forwarded {
        Subscription handle;
        std::weak_ptr<void> entry; // expires once the observer left the parent's list
    };

    // Keeps a subscription made through this bus to a parent's channel.
    void Track(const Subscription &handle, std::weak_ptr<void> entry);
    void ReportUndeclared(std::string_view action, const char *name) const;
    void ReportDuplicate(const char *name) const;

    SignalBus *_parent = nullptr;
    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> _channels;
    std::vector<std::string> _names;
    // Subscriptions to parent channels; disposed ones are pruned as it grows.
    std::vector<Forwarded> _forwarded;
    size_t _pruneAt = 16;
    // Shared with the streams handed out, so a stream outliving the bus is inert.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _isDisposed = false;
};

template <class T> SignalBus::Channel<T> *SignalBus::FindOwn() const {
    auto it = _channels.find(std::type_index(typeid(T)));
    return it == _channels.end() ? nullptr : static_cast<Channel<T> *>(it->second.get());
}

template <class T> SignalBus::Channel<T> *SignalBus::Find() const {
    for (const SignalBus *bus = this; bus; bus = bus->_parent) {
        if (auto *channel = bus->FindOwn<T>())
            return channel;
    }
    return nullptr;
}

template <SignalType T> void SignalBus::Declare() {
    if (Find<T>()) {
        ReportDuplicate(T::kName);
        return;
    }
    _channels.emplace(std::type_index(typeid(T)), std::make_unique<Channel<T>>());
    _names.emplace_back(T::kName);
}

template <SignalType T> void SignalBus::Fire(const T &signal) {
    Channel<T> *channel = Find<T>();
    if (!channel) {
        ReportUndeclared("fired", T::kName);
        return;
    }
    auto observers = channel->observers; // kept alive even if an observer ends the scope
    observers->Emit(signal);
}

template <SignalType T> Observable<T> SignalBus::GetStream() {
    if (!Find<T>()) {
        ReportUndeclared("observed", T::kName);
        return {};
    }
    std::weak_ptr<bool> alive = _alive;
    SignalBus *bus = this;
    return Observable<T>([alive, bus](Observer<T> observer) -> Subscription {
        if (alive.expired() || bus->_isDisposed)
            return {};
        Channel<T> *channel = bus->Find<T>();
        if (!channel)
            return {};
        auto entry = channel->observers->Add(std::move(observer));
        Subscription handle = detail::ObserverList<T>::MakeHandle(channel->observers, entry);
        // Own channels are cleared on Dispose; a parent's must be tracked here.
        if (channel != bus->FindOwn<T>())
            bus->Track(handle, entry);
        return handle;
    });
}

} // namespace engine
