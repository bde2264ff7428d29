#pragma once
// A pool of reusable objects: taking hands back the most recently returned
// one, or makes a new one when none rests; returning keeps it for reuse while
// fewer than the maximum rest. T is usually a pointer or handle to a scene
// object; it must be movable and comparable with ==.

#include "engine/kernel/Disposable.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void LogPoolDoubleReturn();
} // namespace detail

template <class T> class ObjectPool final : public IDisposable {
public:
    using Create = std::function<T()>;
    using Action = std::function<void(T &)>;

    // `defaultCapacity` is the room made in advance for resting objects;
    // `maxSize` is how many may rest at once (at least 1).
    ObjectPool(Create create, Action onTake, Action onReturn, size_t defaultCapacity = 10, size_t maxSize = 10000)
        : _create(std::move(create)), _onTake(std::move(onTake)), _onReturn(std::move(onReturn)),
          _maxSize(std::max<size_t>(maxSize, 1)) {
        _resting.reserve(std::min(defaultCapacity, _maxSize));
    }

    ObjectPool(const ObjectPool &) = delete;
    ObjectPool &operator=(const ObjectPool &) = delete;

    // The most recently returned object, else a new one; onTake runs on either.
    T Take() {
        T object = TakeResting();
        if (_onTake) {
            _onTake(object);
        }
        return object;
    }

    // Runs onReturn, then keeps the object while fewer than maxSize rest; a
    // full pool lets it go as onReturn left it. Returning an object that is
    // already resting is logged and ignored.
    void Return(T object) {
        if (std::find(_resting.begin(), _resting.end(), object) != _resting.end()) {
            detail::LogPoolDoubleReturn();
            return;
        }
        if (_onReturn) {
            _onReturn(object);
        }
        if (_resting.size() < _maxSize) {
            _resting.push_back(std::move(object));
        }
    }

    // Drops every resting object; objects taken out are not touched.
    void Dispose() override { _resting.clear(); }

    size_t RestingCount() const { return _resting.size(); }
    // How many objects the pool has made in its life.
    size_t CreatedCount() const { return _created; }
    size_t MaxSize() const { return _maxSize; }

private:
    T TakeResting() {
        if (_resting.empty()) {
            ++_created;
            return _create ? _create() : T{};
        }
        T object = std::move(_resting.back());
        _resting.pop_back();
        return object;
    }

    Create _create;
    Action _onTake;
    Action _onReturn;
    size_t _maxSize;
    size_t _created = 0;
    std::vector<T> _resting; // most recently returned last
};

} // namespace engine
