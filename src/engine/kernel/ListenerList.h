#pragma once
// A list of listeners that may change while it is being walked: the one list
// behind kernel events, entity and group notifications, and reactive streams.
//
// A walk calls the listeners present when it started, in the order they were
// added. One added during a walk waits for the next walk; one removed or
// cleared before its turn is not called. A listener may start another walk
// (walks nest). Removal during a walk only leaves a hole, closed when the
// outermost walk ends, so no entry moves under a walk. An exception from a
// listener leaves the list consistent and propagates. Once the capacity is
// reached, adding and removing never allocate.
//
// `Pointer` is a raw or shared pointer to the listener. A walk holds its own
// copy of the entry it calls, so a shared listener that removes itself lives
// until its call returns.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Pointer> class ListenerList {
public:
    using Listener = std::remove_reference_t<decltype(*std::declval<const Pointer &>())>;

    // Changing. A listener added twice is called twice; Remove drops the
    // first of its entries.
    void Add(Pointer listener) { _entries.push_back(std::move(listener)); }
    void Remove(const Listener &listener) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (Is(_entries[i], listener)) {
                Drop(i);
                return;
            }
        }
    }
    template <class Predicate> void RemoveIf(Predicate matches) {
        const size_t count = _entries.size();
        WalkGuard guard(*this);
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i] != nullptr && matches(std::as_const(*_entries[i])))
                Drop(i);
        }
    }
    void Clear() {
        const size_t count = _entries.size();
        WalkGuard guard(*this);
        for (size_t i = 0; i < count; ++i)
            Drop(i);
    }

    // Asking. Removed entries do not count, even while a walk still runs.
    bool Contains(const Listener &listener) const {
        return std::any_of(_entries.begin(), _entries.end(), [&](const Pointer &entry) { return Is(entry, listener); });
    }
    size_t Count() const {
        return CountIf([](const Listener &) { return true; });
    }
    template <class Predicate> size_t CountIf(Predicate matches) const {
        return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const Pointer &entry) {
            return entry != nullptr && matches(std::as_const(*entry));
        }));
    }

    // Calls `call(listener)` for each listener present now, in order.
    template <class Call> void ForEach(Call &&call) {
        const size_t count = _entries.size();
        WalkGuard guard(*this);
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i] == nullptr)
                continue;
            Pointer listener = _entries[i];
            call(*listener);
        }
    }

private:
    class WalkGuard {
    public:
        explicit WalkGuard(ListenerList &list) : _list(list) { ++_list._depth; }
        ~WalkGuard() {
            if (--_list._depth == 0)
                _list.Compact();
        }
        WalkGuard(const WalkGuard &) = delete;
        WalkGuard &operator=(const WalkGuard &) = delete;

    private:
        ListenerList &_list;
    };

    static bool Is(const Pointer &entry, const Listener &listener) {
        return entry != nullptr && std::to_address(entry) == std::addressof(listener);
    }
    // Leaves a hole, closed at once unless a walk runs. The listener itself is
    // let go only after that, as letting it go may change this list again.
    void Drop(size_t index) {
        [[maybe_unused]] Pointer dropped = std::exchange(_entries[index], nullptr);
        _hasHoles = true;
        if (_depth == 0)
            Compact();
    }
    void Compact() {
        if (!_hasHoles)
            return;
        std::erase(_entries, nullptr);
        _hasHoles = false;
    }

    std::vector<Pointer> _entries;
    int _depth = 0;
    bool _hasHoles = false;
};

} // namespace engine
