#pragma once
// The receiving end of a stream: a value callback and an optional completion callback.

#include <functional>

namespace engine {

template <class T> struct Observer {
    std::function<void(const T &)> onNext;
    std::function<void()> onCompleted;
};

} // namespace engine
