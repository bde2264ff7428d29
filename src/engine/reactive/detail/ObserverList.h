#pragma once
// The shared observer list behind subjects, properties and signal channels.
//
// Delivery walks the observers present when it started: one added during
// delivery misses that value, one removed is not called. Removal during a
// delivery only marks the entry; the list is compacted once no delivery runs.
// An exception from an observer leaves the list consistent and propagates.

#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine::detail {

template <class T> class ObserverList {
public:
    struct Entry {
        Observer<T> observer;
        bool isActive = true;
    };

    // Adds the observer and returns a handle that removes it. The handle only
    // refers weakly to the list, so it may outlive it.
    static Subscription Attach(const std::shared_ptr<ObserverList> &list, Observer<T> observer) {
        return MakeHandle(list, list->Add(std::move(observer)));
    }
    static Subscription MakeHandle(const std::shared_ptr<ObserverList> &list, const std::shared_ptr<Entry> &entry) {
        return Subscription(std::make_shared<Handle>(list, entry));
    }

    std::shared_ptr<Entry> Add(Observer<T> observer) {
        auto entry = std::make_shared<Entry>();
        entry->observer = std::move(observer);
        _entries.push_back(entry);
        return entry;
    }

    void Remove(const std::shared_ptr<Entry> &entry) {
        if (!entry)
            return;
        entry->isActive = false;
        if (_depth > 0) {
            _hasRemovals = true;
            return;
        }
        _entries.erase(std::remove(_entries.begin(), _entries.end(), entry), _entries.end());
    }

    void Emit(const T &value) {
        DeliveryGuard guard(*this);
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> entry = _entries[i]; // keeps the callback alive if it removes itself
            if (entry->isActive)
                entry->observer.onNext(value);
        }
    }

    // Tells every current observer the stream ended and drops them all.
    void Complete() {
        DeliveryGuard guard(*this);
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> entry = _entries[i];
            if (!entry->isActive)
                continue;
            entry->isActive = false;
            _hasRemovals = true;
            if (entry->observer.onCompleted)
                entry->observer.onCompleted();
        }
    }

    // Drops every observer without calling it.
    void Clear() {
        for (auto &entry : _entries)
            entry->isActive = false;
        if (_depth > 0) {
            _hasRemovals = true;
            return;
        }
        _entries.clear();
    }

    bool HasObservers() const {
        return std::any_of(_entries.begin(), _entries.end(), [](const auto &e) { return e->isActive; });
    }

private:
    class Handle final : public IDisposable {
    public:
        Handle(const std::shared_ptr<ObserverList> &list, const std::shared_ptr<Entry> &entry)
            : _list(list), _entry(entry) {}

        void Dispose() override {
            auto entry = _entry.lock();
            auto list = _list.lock();
            _entry.reset();
            _list.reset();
            if (!entry)
                return;
            entry->isActive = false;
            if (list)
                list->Remove(entry);
        }

    private:
        std::weak_ptr<ObserverList> _list;
        std::weak_ptr<Entry> _entry;
    };

    class DeliveryGuard {
    public:
        explicit DeliveryGuard(ObserverList &list) : _list(list) { ++_list._depth; }
        ~DeliveryGuard() {
            if (--_list._depth == 0 && _list._hasRemovals)
                _list.Compact();
        }
        DeliveryGuard(const DeliveryGuard &) = delete;
        DeliveryGuard &operator=(const DeliveryGuard &) = delete;

    private:
        ObserverList &_list;
    };

    void Compact() {
        _hasRemovals = false;
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto &e) { return !e->isActive; }),
                       _entries.end());
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    int _depth = 0;
    bool _hasRemovals = false;
};

} // namespace engine::detail
