#pragma once
// Maps component, definition-asset and row types to their content names,
// factories and field lists, and enums to their value names. Each type lists
// its fields once:
//
//     registry.Type<CurrencyData>("CurrencyData")
//         .Field("startValue", &CurrencyData::startValue)
//         .Field("isXp", &CurrencyData::isXp)
//         .Field("icon", &CurrencyData::icon);
//
// A derived type takes its base's fields with `.Base<BaseType>()` (the base
// is registered first), and `.Field("speed", &Agent::params, &Params::speed)`
// reads a field of a struct the type holds. Private fields are registered
// from a static member function of the class. Unregistered state is neither
// read nor cloned.

#include "engine/kernel/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldContext.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

struct FieldInfo {
    std::string name;
    std::function<void(void *object, const Json &json, FieldContext &context)> read;
    std::function<void(const void *from, void *to, CloneContext &context)> copy;
    // A component node of a scene or template must give it a value.
    bool isRequired = false;
    // A number a component node gives must be above 0.
    bool isPositive = false;
};

enum class TypeKind { Component, Asset, Row };

// How a row type fills the owned fields (Owned<B>) of one base it implements.
struct OwnedMaker {
    std::function<void *()> create;          // a new row, as the address of its B part
    std::function<void *(void *base)> toRow; // from the address of the B part to the row's own
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Row;
    std::vector<FieldInfo> fields;
    // Set for concrete components and assets.
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    // From the base pointer to the registered type's own address.
    std::function<void *(Component *)> fromComponent;
    std::function<void *(Asset *)> fromAsset;
    // Rows only: the bases whose owned fields they may fill.
    std::unordered_map<std::type_index, OwnedMaker> implements;

    const FieldInfo *FindField(std::string_view fieldName) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

class TypeRegistry;

template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeRegistry &registry, TypeInfo &info) : _registry(registry), _info(info) {}

    // A field of a struct the type holds, named in content as the type's own.
    template <class V, class S, class C> TypeBuilder &Field(std::string name, S C::*holder, V S::*member) {
        static_assert(std::is_base_of_v<C, T>, "the holder must belong to the type or a base of it");
        Add<V>(std::move(name), [holder, member](auto &object) -> decltype(auto) { return (object.*holder.*member); });
        return *this;
    }

    template <class V, class C> TypeBuilder &Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        Add<V>(std::move(name), [member](auto &object) -> decltype(auto) { return (object.*member); });
        return *this;
    }

    // Marks the field added last as one every component node must give
    // (a missing, null or empty value is reported).
    TypeBuilder &Required() {
        if (!_info.fields.empty())
            _info.fields.back().isRequired = true;
        return *this;
    }
    // Marks the field added last as a number that, when a component node
    // gives it, must be above 0 (0 or less is reported).
    TypeBuilder &Positive() {
        if (!_info.fields.empty())
            _info.fields.back().isPositive = true;
        return *this;
    }

    // Appends the fields of a registered base type.
    template <class B> TypeBuilder &Base();

    // Lets owned fields of `B` (Owned<B>) hold this row type.
    template <class B> TypeBuilder &Implements() {
        static_assert(!std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>,
                      "only row types fill owned fields");
        static_assert(std::is_base_of_v<B, T>, "Implements<B> needs B to be a base of the type");
        static_assert(std::has_virtual_destructor_v<B>, "an owned field frees its object through B");
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>, "the row type must be concrete");
        _info.implements[typeid(B)] =
            OwnedMaker{[] { return static_cast<void *>(static_cast<B *>(new T())); },
                       [](void *base) { return static_cast<void *>(static_cast<T *>(static_cast<B *>(base))); }};
        return *this;
    }

private:
    // `access` gives the field of a T, const for a const T.
    template <class V, class Access> void Add(std::string name, Access access) {
        FieldInfo field;
        field.name = std::move(name);
        field.read = [access](void *object, const Json &json, FieldContext &context) {
            FieldCodec<V>::Read(access(*static_cast<T *>(object)), json, context);
        };
        field.copy = [access](const void *from, void *to, CloneContext &context) {
            FieldCodec<V>::Copy(access(*static_cast<const T *>(from)), access(*static_cast<T *>(to)), context);
        };
        _info.fields.push_back(std::move(field));
    }

    TypeRegistry &_registry;
    TypeInfo &_info;
};

class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry &) = delete;
    TypeRegistry &operator=(const TypeRegistry &) = delete;

    // Registers `T` under `name`. Registering a name or type twice is a
    // programming error: it is logged and the second list goes nowhere.
    template <class T> TypeBuilder<T> Type(std::string name);

    template <class E>
    requires std::is_enum_v<E>
    void Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        EnumInfo info{std::move(name), {}};
        for (const auto &[valueName, value] : values)
            info.values.emplace_back(valueName, static_cast<int64_t>(value));
        AddEnum(typeid(E), std::move(info));
    }

    const TypeInfo *Find(std::string_view name) const;
    const TypeInfo *Find(std::type_index type) const;
    const EnumInfo *FindEnum(std::type_index type) const;

    // A new component or asset of a registered type; nullptr when unknown.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    std::unique_ptr<Asset> CreateAsset(std::string_view name) const;

    // Reads a JSON object of field values into an instance of `info`'s type.
    // Unknown names and bad values are reported; those fields keep their value.
    void ReadFields(const TypeInfo &info, void *object, const Json &fields, FieldContext &context) const;
    void CopyFields(const TypeInfo &info, const void *from, void *to, CloneContext &context) const;

    // A copy of a registered definition asset, named original + "(Clone)";
    // nullptr (and a log line) for an unregistered type.
    std::unique_ptr<Asset> CloneAsset(const Asset &original) const;
    template <class T> std::unique_ptr<T> Clone(const T &original) const {
        std::unique_ptr<Asset> copy = CloneAsset(original);
        if (auto *typed = dynamic_cast<T *>(copy.get())) {
            copy.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    // A deep copy of a row held through its base `B`, as an owned field
    // copies it; nullptr (and a log line) when its type is no registered row of `B`.
    template <class B> std::unique_ptr<B> CloneRow(const B &original) const {
        CloneContext context(*this);
        void *copy = detail::CopyOwned(typeid(B), typeid(original), static_cast<const void *>(&original), context);
        return std::unique_ptr<B>(static_cast<B *>(copy));
    }

private:
    TypeInfo *Add(std::string name, std::type_index type, TypeKind kind);
    void AddEnum(std::type_index type, EnumInfo info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo *> _byName;
    std::unordered_map<std::type_index, TypeInfo *> _byType;
    std::unordered_map<std::type_index, EnumInfo> _enums;
    TypeInfo _discard; // where a refused registration writes its fields
};

template <class T> TypeBuilder<T> TypeRegistry::Type(std::string name) {
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    constexpr bool isAsset = std::is_base_of_v<Asset, T>;
    static_assert(!(isComponent && isAsset), "a type is a component or an asset, not both");
    TypeKind kind = isComponent ? TypeKind::Component : isAsset ? TypeKind::Asset : TypeKind::Row;
    TypeInfo *info = Add(std::move(name), typeid(T), kind);
    if (info == nullptr) {
        _discard = TypeInfo{};
        return TypeBuilder<T>(*this, _discard);
    }
    constexpr bool isConcrete = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
    if constexpr (isComponent) {
        info->fromComponent = [](Component *c) -> void * { return static_cast<T *>(c); };
        if constexpr (isConcrete)
            info->createComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (isAsset) {
        info->fromAsset = [](Asset *a) -> void * { return static_cast<T *>(a); };
        if constexpr (isConcrete)
            info->createAsset = [] { return std::unique_ptr<Asset>(new T()); };
    }
    return TypeBuilder<T>(*this, *info);
}

template <class T> template <class B> TypeBuilder<T> &TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B> needs B to be a base of the type");
    const TypeInfo *base = _registry.Find(typeid(B));
    if (base == nullptr) {
        Log::ErrorF("TypeRegistry", "{0}: base type is not registered yet", _info.name);
        return *this;
    }
    for (const FieldInfo &field : base->fields) {
        FieldInfo adjusted;
        adjusted.name = field.name;
        adjusted.isRequired = field.isRequired;
        adjusted.read = [read = field.read](void *object, const Json &json, FieldContext &context) {
            read(static_cast<B *>(static_cast<T *>(object)), json, context);
        };
        adjusted.copy = [copy = field.copy](const void *from, void *to, CloneContext &context) {
            copy(static_cast<const B *>(static_cast<const T *>(from)), static_cast<B *>(static_cast<T *>(to)), context);
        };
        _info.fields.push_back(std::move(adjusted));
    }
    return *this;
}

} // namespace engine
