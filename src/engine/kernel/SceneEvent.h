#pragma once
// A list of callbacks fired in subscription order. Subscribing or
// unsubscribing from inside a callback is safe: a callback added during a
// call waits for the next one, a removed one is not called again.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args> class SceneEvent {
public:
    using Id = uint64_t;
    using Callback = std::function<void(Args...)>;

    Id Subscribe(Callback callback) {
        Id id = ++_lastId;
        _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(callback), true}));
        return id;
    }

    void Unsubscribe(Id id) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const auto &e) { return e->id == id; });
        if (it == _entries.end())
            return;
        (*it)->live = false;
        _entries.erase(it);
    }

    void Invoke(Args... args) {
        auto snapshot = _entries;
        for (const auto &entry : snapshot) {
            if (entry->live)
                entry->callback(args...);
        }
    }

    void Clear() {
        for (auto &e : _entries)
            e->live = false;
        _entries.clear();
    }

    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Id id;
        Callback callback;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    Id _lastId = 0;
};

} // namespace engine
