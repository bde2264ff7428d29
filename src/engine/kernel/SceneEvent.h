#pragma once
// A list of callbacks fired in subscription order, each known by the id its
// subscription returned. Subscribing or unsubscribing from inside a callback
// follows ListenerList's rules: a callback added during a call waits for the
// next one, a removed one is not called again.

#include "engine/kernel/ListenerList.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

template <class... Args> class SceneEvent {
public:
    using Id = uint64_t;
    using Callback = std::function<void(Args...)>;

    Id Subscribe(Callback callback) {
        Id id = ++_lastId;
        _entries.Add(std::make_shared<Entry>(Entry{id, std::move(callback)}));
        return id;
    }

    void Unsubscribe(Id id) {
        _entries.RemoveIf([id](const Entry &entry) { return entry.id == id; });
    }

    void Invoke(Args... args) {
        _entries.ForEach([&](Entry &entry) { entry.callback(args...); });
    }

    void Clear() { _entries.Clear(); }

    size_t Count() const { return _entries.Count(); }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    ListenerList<std::shared_ptr<Entry>> _entries;
    Id _lastId = 0;
};

} // namespace engine
