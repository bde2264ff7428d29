#pragma once
// How one field type is read from content and copied into a clone. Scalars
// (bool, int, int64, float, double, text), vectors, quaternions (Euler
// degrees in content), colours "#rrggbbaa", layer masks (lists of layer
// names), enums by name, object references by path in the file, asset
// references by resource path, lists, registered rows and owned objects of
// a registered row type (Owned<T>) are supported. A value that does not fit
// is reported and leaves the field as it was; an owned field it leaves empty.

#include "engine/scene/Asset.h"
#include "engine/scene/Color.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Owned.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TextAsset.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

namespace detail {
// Rows and enums are looked up in the context's registry by type.
void ReadRow(void *row, std::type_index type, const Json &json, FieldContext &context);
void CopyRow(const void *from, void *to, std::type_index type, CloneContext &context);
bool ReadEnum(std::type_index type, const Json &json, FieldContext &context, int64_t &out);
// A new object of the row type that `json` names, with its fields read, as
// the address of its `base` part; nullptr (reported) when the type is
// unknown or does not implement `base`.
void *ReadOwned(std::type_index base, const Json &json, FieldContext &context);
// A copy of `from` (the address of the `base` part of a `dynamicType`
// object), as the copy's `base` address; nullptr (logged) when the type is
// not a registered row implementing `base`.
void *CopyOwned(std::type_index base, std::type_index dynamicType, const void *from, CloneContext &context);

template <class T> T *FindOn(SceneObject &object) {
    if constexpr (std::is_same_v<T, SceneObject>)
        return &object;
    else
        return object.GetComponent<T>();
}
} // namespace detail

// Rows: any class registered with TypeRegistry::Type.
template <class V> struct FieldCodec {
    static void Read(V &value, const Json &json, FieldContext &context) {
        detail::ReadRow(&value, typeid(V), json, context);
    }
    static void Copy(const V &from, V &to, CloneContext &context) {
        // Rows holding owned fields are not copy-assignable; their fields copy one by one.
        if constexpr (std::is_copy_assignable_v<V>)
            to = from;
        detail::CopyRow(&from, &to, typeid(V), context);
    }
};

#define ENGINE_SCALAR_CODEC(Type)                                                                                      \
    template <> struct FieldCodec<Type> {                                                                              \
        static void Read(Type &value, const Json &json, FieldContext &context);                                        \
        static void Copy(const Type &from, Type &to, CloneContext &) { to = from; }                                    \
    };
ENGINE_SCALAR_CODEC(bool)
ENGINE_SCALAR_CODEC(int)
ENGINE_SCALAR_CODEC(int64_t)
ENGINE_SCALAR_CODEC(float)
ENGINE_SCALAR_CODEC(double)
ENGINE_SCALAR_CODEC(std::string)
ENGINE_SCALAR_CODEC(glm::vec2)
ENGINE_SCALAR_CODEC(glm::vec3)
ENGINE_SCALAR_CODEC(glm::vec4)
ENGINE_SCALAR_CODEC(glm::quat)
ENGINE_SCALAR_CODEC(Color)
ENGINE_SCALAR_CODEC(LayerMask)
#undef ENGINE_SCALAR_CODEC

// Enums registered with TypeRegistry::Enum, written by value name.
template <class V>
requires std::is_enum_v<V>
struct FieldCodec<V> {
    static void Read(V &value, const Json &json, FieldContext &context) {
        int64_t raw = 0;
        if (detail::ReadEnum(typeid(V), json, context, raw))
            value = static_cast<V>(raw);
    }
    static void Copy(const V &from, V &to, CloneContext &) { to = from; }
};

// An object or component by "Root/Child" path in the same file; null or ""
// is none. `T` may be SceneObject, Transform or a component type.
template <class T> struct FieldCodec<ObjectRef<T>> {
    static void Read(ObjectRef<T> &ref, const Json &json, FieldContext &context) {
        if (content::IsNull(json)) {
            ref.Reset();
            return;
        }
        std::string path;
        if (!content::GetString(json, path)) {
            context.Error("expected an object path, got " + content::Describe(json));
            return;
        }
        ref.Reset();
        if (path.empty())
            return;
        if (!context.AllowsObjectRefs()) {
            context.Error("object references belong in scenes and templates, got \"" + path + "\"");
            return;
        }
        ObjectRef<T> *target = &ref;
        context.ObjectRefs().push_back({path, context.Pointer(), [target](SceneObject &object) {
                                            T *found = detail::FindOn<T>(object);
                                            if (found == nullptr)
                                                return false;
                                            *target = ObjectRef<T>(found);
                                            return true;
                                        }});
    }
    static void Copy(const ObjectRef<T> &from, ObjectRef<T> &to, CloneContext &context) {
        T *original = from.Get();
        if (original == nullptr) {
            to.Reset();
            return;
        }
        Object *copy = context.Find(original);
        to = ObjectRef<T>(copy != nullptr ? static_cast<T *>(copy) : original);
    }
};

// An asset by resource path ("Game/Currency/Wood"); null or "" is none.
template <class T>
requires std::is_base_of_v<Asset, std::remove_const_t<T>>
struct FieldCodec<T *> {
    static void Read(T *&value, const Json &json, FieldContext &context) {
        if (content::IsNull(json)) {
            value = nullptr;
            return;
        }
        std::string path;
        if (!content::GetString(json, path)) {
            context.Error("expected a resource path, got " + content::Describe(json));
            return;
        }
        value = nullptr;
        if (path.empty())
            return;
        T **target = &value;
        constexpr bool wantsText = std::is_same_v<std::remove_const_t<T>, TextAsset>;
        context.AssetRefs().push_back({path, context.Pointer(), wantsText, [target](Asset &asset) {
                                           auto *typed = dynamic_cast<T *>(&asset);
                                           if (typed == nullptr)
                                               return false;
                                           *target = typed;
                                           return true;
                                       }});
    }
    static void Copy(T *const &from, T *&to, CloneContext &) { to = from; }
};

template <class T> inline constexpr bool kAlwaysFalse = false;

// Scene objects and components are held by weak handle, never by raw pointer.
template <class T>
requires(!std::is_base_of_v<Asset, std::remove_const_t<T>>) struct FieldCodec<T *> {
    static_assert(kAlwaysFalse<T>, "hold scene objects and components in content fields as ObjectRef<T>");
};

// {"type": row type name, "fields": {...}}; null is none.
template <class T> struct FieldCodec<Owned<T>> {
    static_assert(std::has_virtual_destructor_v<T>, "an owned field frees its object through T");
    static void Read(Owned<T> &value, const Json &json, FieldContext &context) {
        value.Reset();
        if (content::IsNull(json))
            return;
        value.Reset(std::unique_ptr<T>(static_cast<T *>(detail::ReadOwned(typeid(T), json, context))));
    }
    static void Copy(const Owned<T> &from, Owned<T> &to, CloneContext &context) {
        if (!from) {
            to.Reset();
            return;
        }
        const T &held = *from;
        void *copy = detail::CopyOwned(typeid(T), typeid(held), static_cast<const void *>(&held), context);
        to.Reset(std::unique_ptr<T>(static_cast<T *>(copy)));
    }
};

template <class V> struct FieldCodec<std::vector<V>> {
    static_assert(!std::is_same_v<V, bool>, "use std::vector<int> or a row for lists of flags");
    static void Read(std::vector<V> &list, const Json &json, FieldContext &context) {
        if (!content::IsArray(json)) {
            context.Error("expected a list, got " + content::Describe(json));
            return;
        }
        // Read into a new list and move it in: the move keeps element
        // addresses, which pending references point at.
        std::vector<V> read(content::Size(json));
        for (size_t i = 0; i < read.size(); ++i) {
            auto step = context.At(i);
            FieldCodec<V>::Read(read[i], content::At(json, i), context);
        }
        list = std::move(read);
    }
    static void Copy(const std::vector<V> &from, std::vector<V> &to, CloneContext &context) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<V>::Copy(from[i], to[i], context);
    }
};

} // namespace engine
