#pragma once
// A minimal observable for kernel notifications (pause, focus, quit): a list
// of callbacks raised synchronously, with ListenerList's rules for changes
// made during delivery.

#include "engine/kernel/Disposable.h"
#include "engine/kernel/ListenerList.h"

#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct EventSlotBase {
    bool isActive = true;
};
} // namespace detail

// Ends one subscription. Copies refer to the same subscription; harmless after
// the event is gone.
class EventSubscription final : public IDisposable {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::weak_ptr<detail::EventSlotBase> slot) : _slot(std::move(slot)) {}

    void Dispose() override {
        if (auto slot = _slot.lock())
            slot->isActive = false;
    }
    bool IsActive() const {
        auto slot = _slot.lock();
        return slot && slot->isActive;
    }

private:
    std::weak_ptr<detail::EventSlotBase> _slot;
};

template <class... Args> class Event {
public:
    EventSubscription Subscribe(std::function<void(Args...)> callback) {
        auto slot = std::make_shared<Slot>();
        slot->callback = std::move(callback);
        _slots.Add(slot);
        return EventSubscription(slot);
    }

    // Calls the current subscribers in subscription order.
    void Raise(Args... args) {
        Prune();
        _slots.ForEach([&](Slot &slot) {
            if (slot.isActive)
                slot.callback(args...);
        });
    }

    size_t SubscriberCount() const {
        return _slots.CountIf([](const Slot &slot) { return slot.isActive; });
    }

    void Clear() {
        _slots.ForEach([](Slot &slot) { slot.isActive = false; });
        _slots.Clear();
    }

private:
    struct Slot : detail::EventSlotBase {
        std::function<void(Args...)> callback;
    };
    // Subscriptions end through their own handle, which cannot reach the list.
    void Prune() {
        _slots.RemoveIf([](const Slot &slot) { return !slot.isActive; });
    }
    ListenerList<std::shared_ptr<Slot>> _slots;
};

} // namespace engine
