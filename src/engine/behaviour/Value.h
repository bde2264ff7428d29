#pragma once
// What a blackboard variable, a task parameter or an event carries: a bool,
// int, float, 3-vector, text, enum, or a reference to a scene object,
// component or service. References to objects are weak handles, so a value
// whose object was destroyed reads as empty; services are plain pointers
// because they outlive every graph of their scope.

#include "engine/scene/Object.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace engine {

enum class ValueKind { Bool, Int, Float, Vector, Text, Enum, Ref };

// The kind plus the C++ type: the enum type, or the pointee of a reference.
struct ValueKey {
    ValueKind kind = ValueKind::Bool;
    std::type_index type = typeid(bool);

    bool operator==(const ValueKey &) const = default;
};

// An object by weak handle, or a service by pointer; both empty is none.
struct RefValue {
    ObjectHandle handle;
    void *service = nullptr;

    bool operator==(const RefValue &) const = default;
};

using Value = std::variant<bool, int, float, glm::vec3, std::string, int64_t, RefValue>;

// The default value of a kind (false, 0, empty text, none).
Value DefaultValue(ValueKind kind);
// True for a reference that holds nothing or a destroyed object.
bool IsEmptyRef(const Value &value);

namespace detail {
template <class T> inline constexpr bool kUnsupportedValue = false;
} // namespace detail

// The key of a C++ type: bool, int, float, glm::vec3, std::string, an enum, or T*.
template <class T> ValueKey KeyOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return {ValueKind::Bool, typeid(bool)};
    else if constexpr (std::is_same_v<U, int>)
        return {ValueKind::Int, typeid(int)};
    else if constexpr (std::is_same_v<U, float>)
        return {ValueKind::Float, typeid(float)};
    else if constexpr (std::is_same_v<U, glm::vec3>)
        return {ValueKind::Vector, typeid(glm::vec3)};
    else if constexpr (std::is_same_v<U, std::string>)
        return {ValueKind::Text, typeid(std::string)};
    else if constexpr (std::is_enum_v<U>)
        return {ValueKind::Enum, typeid(U)};
    else if constexpr (std::is_pointer_v<U>)
        return {ValueKind::Ref, typeid(std::remove_cv_t<std::remove_pointer_t<U>>)};
    else
        static_assert(detail::kUnsupportedValue<T>,
                      "blackboard values are bool, int, float, glm::vec3, std::string, enums or pointers");
}

template <class T> Value ToValue(const T &value) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_enum_v<U>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_pointer_t<U>;
        RefValue ref;
        if (value == nullptr)
            return ref;
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<P>>) {
            ref.handle = static_cast<const Object *>(value)->Handle();
        } else if constexpr (std::is_polymorphic_v<P>) {
            // An interface implemented by a scene object is held weakly like the object itself.
            if (const auto *object = dynamic_cast<const Object *>(value))
                ref.handle = object->Handle();
            else
                ref.service = const_cast<void *>(static_cast<const void *>(value));
        } else {
            ref.service = const_cast<void *>(static_cast<const void *>(value));
        }
        return ref;
    } else {
        (void)KeyOf<U>();
        return value;
    }
}

// Reads a value whose key is KeyOf<T>(); anything else reads as T's default.
template <class T> T FromValue(const Value &value) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_enum_v<U>) {
        const auto *raw = std::get_if<int64_t>(&value);
        return raw != nullptr ? static_cast<U>(*raw) : U{};
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_pointer_t<U>;
        const auto *ref = std::get_if<RefValue>(&value);
        if (ref == nullptr)
            return nullptr;
        if (ref->handle.generation != 0) {
            if constexpr (std::is_base_of_v<Object, std::remove_cv_t<P>> || std::is_polymorphic_v<P>) {
                return dynamic_cast<P *>(Object::Resolve(ref->handle));
            } else {
                return nullptr;
            }
        }
        return static_cast<P *>(ref->service);
    } else {
        const auto *raw = std::get_if<U>(&value);
        return raw != nullptr ? *raw : U{};
    }
}

} // namespace engine
