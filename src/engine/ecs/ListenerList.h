#pragma once
// A list of listener pointers that may change while it is being delivered:
// one added during a delivery waits for the next, one removed is not called.
// Once its capacity is reached it never allocates.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T> class ListenerList {
public:
    void Add(T &listener) { _items.push_back(&listener); }

    void Remove(T &listener) {
        auto it = std::find(_items.begin(), _items.end(), &listener);
        if (it == _items.end())
            return;
        if (_depth > 0) {
            *it = nullptr;
            _hasHoles = true;
        } else {
            _items.erase(it);
        }
    }

    bool Contains(const T &listener) const {
        return std::find(_items.begin(), _items.end(), &listener) != _items.end();
    }

    template <class Call> void ForEach(Call &&call) {
        const size_t count = _items.size();
        ++_depth;
        struct Leave {
            ListenerList &list;
            ~Leave() {
                if (--list._depth == 0 && list._hasHoles) {
                    std::erase(list._items, nullptr);
                    list._hasHoles = false;
                }
            }
        } leave{*this};
        for (size_t i = 0; i < count; ++i) {
            if (T *listener = _items[i])
                call(*listener);
        }
    }

    void Clear() {
        if (_depth > 0) {
            std::fill(_items.begin(), _items.end(), nullptr);
            _hasHoles = true;
        } else {
            _items.clear();
        }
    }

    size_t Count() const {
        return static_cast<size_t>(std::count_if(_items.begin(), _items.end(), [](T *p) { return p != nullptr; }));
    }

private:
    std::vector<T *> _items;
    int _depth = 0;
    bool _hasHoles = false;
};

} // namespace engine::detail
