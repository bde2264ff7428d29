#pragma once
// The observer list behind subjects, properties and signal channels: the
// kernel's ListenerList of observers, with the handles that remove them.
// Delivery follows ListenerList's rules; an exception from an observer leaves
// the list consistent and propagates.

#include "engine/kernel/ListenerList.h"
#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"

#include <memory>

namespace engine::detail {

template <class T> class ObserverList {
public:
    using Entry = Observer<T>;

    // Adds the observer and returns a handle that removes it. The handle only
    // refers weakly to the list, so it may outlive it.
    static Subscription Attach(const std::shared_ptr<ObserverList> &list, Observer<T> observer) {
        return MakeHandle(list, list->Add(std::move(observer)));
    }
    static Subscription MakeHandle(const std::shared_ptr<ObserverList> &list, const std::shared_ptr<Entry> &entry) {
        return Subscription(std::make_shared<Handle>(list, entry));
    }

    // The list owns the entry: a weak reference to it expires once the
    // observer has left the list.
    std::shared_ptr<Entry> Add(Observer<T> observer) {
        auto entry = std::make_shared<Entry>(std::move(observer));
        _entries.Add(entry);
        return entry;
    }

    void Emit(const T &value) {
        _entries.ForEach([&](Entry &entry) { entry.onNext(value); });
    }

    // Tells every current observer the stream ended and drops them all.
    void Complete() {
        _entries.ForEach([&](Entry &entry) {
            _entries.Remove(entry);
            if (entry.onCompleted)
                entry.onCompleted();
        });
    }

    // Drops every observer without calling it.
    void Clear() { _entries.Clear(); }

    bool HasObservers() const { return _entries.Count() > 0; }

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
            if (entry && list)
                list->_entries.Remove(*entry);
        }

    private:
        std::weak_ptr<ObserverList> _list;
        std::weak_ptr<Entry> _entry;
    };

    ListenerList<std::shared_ptr<Entry>> _entries;
};

} // namespace engine::detail
