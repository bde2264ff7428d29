#pragma once
// A weak, generational reference to a scene object, transform or component.
// It reads as none once its target is destroyed and never dangles; keep one
// of these (not a raw pointer) for anything held past the current frame.

#include "engine/scene/Object.h"

#include <type_traits>

namespace engine {

template <class T> class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T *target) {
        if (target != nullptr)
            _handle = static_cast<const Object *>(target)->Handle();
    }
    ObjectRef(T &target) : ObjectRef(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> ObjectRef(const ObjectRef<U> &other) : _handle(other.Handle()) {}

    // The target, or nullptr when none or destroyed.
    T *Get() const {
        // The handle was taken from a T, so the slot still holds that T while its generation matches.
        return static_cast<T *>(Object::Resolve(_handle));
    }
    T *operator->() const { return Get(); }
    T &operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    void Reset() { _handle = {}; }
    ObjectHandle Handle() const { return _handle; }

    // Same target (two nones are equal, whatever they once named).
    friend bool operator==(const ObjectRef &a, const ObjectRef &b) { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef &a, const T *b) { return a.Get() == b; }

private:
    ObjectHandle _handle;
};

} // namespace engine
