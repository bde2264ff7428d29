/*
 * Stores type descriptions under both their content name and their C++ type, then uses them to
 * create, fill and copy objects known only by address. The registry owns each TypeInfo, and the
 * lookup maps point to it. Reading goes from a JSON key to that field's read function, while
 * cloning runs the copy function of each registered field. A type must be registered before it can
 * be looked up.
 */
#include "engine/scene/TypeRegistry.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

const FieldInfo *TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo &field : fields) {
        if (field.name == fieldName)
            return &field;
    }
    return nullptr;
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

TypeInfo *TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
    // Both keys are tested before anything is stored, so the list and the two maps stay in step.
    // On null, Type() gives its builder _discard to write to.
    if (_byName.count(name) != 0 || _byType.count(type) != 0) {
        Log::ErrorF("TypeRegistry", "type \"{0}\" is registered twice; the second registration is ignored", name);
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->kind = kind;
    // The TypeInfo lives on the heap, so this pointer and the builder's reference stay valid when
    // _types grows.
    TypeInfo *added = info.get();
    _types.push_back(std::move(info));
    _byName.emplace(std::move(name), added);
    _byType.emplace(type, added);
    return added;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    if (_enums.count(type) != 0) {
        Log::ErrorF("TypeRegistry", "enum \"{0}\" is registered twice; the second registration is ignored", info.name);
        return;
    }
    _enums.emplace(type, std::move(info));
}

const TypeInfo *TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo *TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo *TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
    const TypeInfo *info = Find(name);
    // createComponent is empty for assets, rows and component types that can't be built, such as
    // abstract ones.
    if (info == nullptr || !info->createComponent)
        return nullptr;
    return info->createComponent();
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) const {
    const TypeInfo *info = Find(name);
    if (info == nullptr || !info->createAsset)
        return nullptr;
    return info->createAsset();
}

// `object` must be the address of info's own type, since the field functions cast the void pointer
// straight to it.
void TypeRegistry::ReadFields(const TypeInfo &info, void *object, const Json &fields, FieldContext &context) const {
    if (!fields.is_object()) {
        context.Error("expected an object of " + info.name + " fields, got " + content::Describe(fields));
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto step = context.At(it.key());
        const FieldInfo *field = info.FindField(it.key());
        if (field == nullptr) {
            context.Error(info.name + " has no field \"" + it.key() + "\"");
            continue;
        }
        field->read(object, *it, context);
    }
}

void TypeRegistry::CopyFields(const TypeInfo &info, const void *from, void *to, CloneContext &context) const {
    for (const FieldInfo &field : info.fields)
        field.copy(from, to, context);
}

std::unique_ptr<Asset> TypeRegistry::CloneAsset(const Asset &original) const {
    // typeid gives the dynamic type, so a derived asset is found as itself even through an Asset
    // reference.
    const TypeInfo *info = Find(typeid(original));
    if (info == nullptr || !info->createAsset) {
        Log::ErrorF("TypeRegistry", "cannot clone \"{0}\": its type is not registered", original.Name());
        return nullptr;
    }
    std::unique_ptr<Asset> copy = info->createAsset();
    CloneContext context(*this);
    // fromAsset takes a non-const pointer but only converts the address; CopyFields takes the
    // result as const again.
    auto *source = const_cast<Asset *>(&original);
    CopyFields(*info, info->fromAsset(source), info->fromAsset(copy.get()), context);
    copy->SetIdentity(original.Path(), original.Name() + "(Clone)");
    return copy;
}

} // namespace engine
