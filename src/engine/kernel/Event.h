#pragma once
// A minimal observable for kernel notifications (pause, focus, quit): a list
// of callbacks raised synchronously. A callback added during delivery misses
// that delivery; one removed during delivery is not called.

#include "engine/kernel/Disposable.h"

#include <functional>
#include <memory>
#include <vector>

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
        _slots.push_back(slot);
        return EventSubscription(slot);
    }

    // Calls the current subscribers in subscription order.
    void Raise(Args... args) {
        Prune();
        std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        for (auto &slot : snapshot) {
            if (slot->isActive)
                slot->callback(args...);
        }
    }

    size_t SubscriberCount() const {
        size_t count = 0;
        for (auto &slot : _slots)
            count += slot->isActive ? 1 : 0;
        return count;
    }

    void Clear() {
        for (auto &slot : _slots)
            slot->isActive = false;
        _slots.clear();
    }

private:
    struct Slot : detail::EventSlotBase {
        std::function<void(Args...)> callback;
    };
    void Prune() {
        std::erase_if(_slots, [](const std::shared_ptr<Slot> &s) { return !s->isActive; });
    }
    std::vector<std::shared_ptr<Slot>> _slots;
};

} // namespace engine
