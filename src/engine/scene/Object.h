#pragma once
// Base of everything a scene holds (objects, transforms, components). Each
// instance owns a slot in a generational handle table, so weak references can
// tell a live instance from a destroyed one without ever touching freed memory.

#include <cstddef>
#include <cstdint>

namespace engine {

// A slot index plus the generation the slot had when the handle was taken.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live instance

    bool operator==(const ObjectHandle &) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    ObjectHandle Handle() const { return _handle; }

    // The live instance a handle names, or nullptr once it is gone.
    static Object *Resolve(ObjectHandle handle);
    // How many instances are alive (tests check for leaks with it).
    static size_t LiveCount();

private:
    ObjectHandle _handle;
};

} // namespace engine
