#pragma once
// A field that owns one object of a polymorphic type: an interface or base
// class `T` filled by a registered row type that declares it implements `T`.
// Content names the concrete type:
//
//     "_attackSettings": {"type": "MeleeAttackSettings", "fields": {"radius": 2}}
//
// null is none. Copies of the holder (asset and object clones) get a deep
// copy of the held object's registered fields; the holder alone frees it.

#include <memory>
#include <utility>

namespace engine {

template <class T> class Owned {
public:
    Owned() = default;
    explicit Owned(std::unique_ptr<T> value) : _value(std::move(value)) {}
    Owned(Owned &&) noexcept = default;
    Owned &operator=(Owned &&) noexcept = default;
    // A deep copy needs the type registry: clones go through the field codec.
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

    T *Get() const { return _value.get(); }
    T *operator->() const { return _value.get(); }
    T &operator*() const { return *_value; }
    explicit operator bool() const { return _value != nullptr; }

    void Reset(std::unique_ptr<T> value = nullptr) { _value = std::move(value); }

private:
    std::unique_ptr<T> _value;
};

} // namespace engine
