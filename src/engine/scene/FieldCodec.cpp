/*
 * Turns JSON values into typed fields, and copies rows and owned objects with the help of the type
 * registry. The scalar, vector, colour and mask readers check the JSON first and store a value
 * only when it fits; otherwise they report at the context's current pointer. The `detail`
 * functions work on void pointers plus a type_index, so the header's templates can share them for
 * any type. For owned objects a maker, picked by row type and wanted base, creates the object and
 * finds its row address.
 */
#include "engine/scene/FieldCodec.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

std::string Got(const Json &json) {
    return ", got " + content::Describe(json);
}

template <class I> void ReadInteger(I &value, const Json &json, FieldContext &context) {
    // Tested first because is_number_integer is true for unsigned values as well. For int,
    // 3000000000 enters here, exceeds 2147483647 and drops to the error below, while -5 takes the
    // signed branch. A number written 1.0 is a float to the parser and is refused.
    if (json.is_number_unsigned()) {
        auto raw = json.get<uint64_t>();
        if (raw <= static_cast<uint64_t>(std::numeric_limits<I>::max())) {
            value = static_cast<I>(raw);
            return;
        }
    } else if (json.is_number_integer()) {
        auto raw = json.get<int64_t>();
        if (raw >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
            raw <= static_cast<int64_t>(std::numeric_limits<I>::max())) {
            value = static_cast<I>(raw);
            return;
        }
    }
    context.Error("expected an integer in range" + Got(json));
}

// Reads N numbers of a JSON list; false (reported) for anything else.
template <int N> bool ReadNumbers(float (&out)[N], const Json &json, FieldContext &context, const char *what) {
    // All items are checked before the first is stored, as get<float> throws on a text. For N = 2,
    // [1, "a"] is reported with `out` unwritten, and the callers then leave their own value alone.
    if (json.is_array() && json.size() == N) {
        bool allNumbers = true;
        for (const auto &item : json)
            allNumbers = allNumbers && item.is_number();
        if (allNumbers) {
            for (int i = 0; i < N; ++i)
                out[i] = json[i].get<float>();
            return true;
        }
    }
    context.Error(std::string("expected ") + what + Got(json));
    return false;
}

} // namespace

void FieldCodec<bool>::Read(bool &value, const Json &json, FieldContext &context) {
    if (json.is_boolean())
        value = json.get<bool>();
    else
        context.Error("expected true or false" + Got(json));
}

void FieldCodec<int>::Read(int &value, const Json &json, FieldContext &context) {
    ReadInteger(value, json, context);
}

void FieldCodec<int64_t>::Read(int64_t &value, const Json &json, FieldContext &context) {
    ReadInteger(value, json, context);
}

void FieldCodec<float>::Read(float &value, const Json &json, FieldContext &context) {
    if (json.is_number())
        value = json.get<float>();
    else
        context.Error("expected a number" + Got(json));
}

void FieldCodec<double>::Read(double &value, const Json &json, FieldContext &context) {
    if (json.is_number())
        value = json.get<double>();
    else
        context.Error("expected a number" + Got(json));
}

void FieldCodec<std::string>::Read(std::string &value, const Json &json, FieldContext &context) {
    if (json.is_string())
        value = json.get<std::string>();
    else
        context.Error("expected a text" + Got(json));
}

void FieldCodec<glm::vec2>::Read(glm::vec2 &value, const Json &json, FieldContext &context) {
    float n[2];
    if (ReadNumbers(n, json, context, "[x, y]"))
        value = {n[0], n[1]};
}

void FieldCodec<glm::vec3>::Read(glm::vec3 &value, const Json &json, FieldContext &context) {
    float n[3];
    if (ReadNumbers(n, json, context, "[x, y, z]"))
        value = {n[0], n[1], n[2]};
}

void FieldCodec<glm::vec4>::Read(glm::vec4 &value, const Json &json, FieldContext &context) {
    float n[4];
    if (ReadNumbers(n, json, context, "[x, y, z, w]"))
        value = {n[0], n[1], n[2], n[3]};
}

void FieldCodec<glm::quat>::Read(glm::quat &value, const Json &json, FieldContext &context) {
    float n[3];
    if (ReadNumbers(n, json, context, "Euler degrees [x, y, z]"))
        value = Transform::EulerToQuat({n[0], n[1], n[2]});
}

void FieldCodec<Color>::Read(Color &value, const Json &json, FieldContext &context) {
    // Stays empty both for JSON that is not text and for text FromHex refuses, so the two cases
    // share one message.
    std::optional<Color> parsed;
    if (json.is_string())
        parsed = Color::FromHex(json.get<std::string>());
    if (parsed)
        value = *parsed;
    else
        context.Error("expected a colour \"#rrggbbaa\"" + Got(json));
}

void FieldCodec<LayerMask>::Read(LayerMask &value, const Json &json, FieldContext &context) {
    if (!json.is_array()) {
        context.Error("expected a list of layer names" + Got(json));
        return;
    }
    // Gathered in a local mask, so one bad name leaves the field as it was rather than half
    // filled. A name that maps to layer 3 adds 1 << 3 = 8.
    LayerMask mask;
    for (size_t i = 0; i < json.size(); ++i) {
        // Lives to the end of the iteration, so a bad second item is reported at a pointer ending
        // in "/1".
        auto step = context.At(i);
        int layer = json[i].is_string() ? Layers::NameToLayer(json[i].get<std::string>()) : -1;
        if (layer < 0) {
            context.Error("expected a layer name" + Got(json[i]));
            return;
        }
        mask.bits |= 1u << layer;
    }
    value = mask;
}

namespace detail {

// `row` must point at an object of exactly `type`: the void pointer leaves nothing to check it
// against.
void ReadRow(void *row, std::type_index type, const Json &json, FieldContext &context) {
    const TypeInfo *info = context.Registry().Find(type);
    if (info == nullptr) {
        context.Error(std::string("no fields are registered for this row type (") + type.name() + ")");
        return;
    }
    if (!json.is_object()) {
        context.Error("expected an object of " + info->name + " fields" + Got(json));
        return;
    }
    context.Registry().ReadFields(*info, row, json, context);
}

// An unregistered type is passed over without a message; by then FieldCodec::Copy has already
// assigned the whole value where the type allows it. The field copy runs on top of that because it
// carries the context, which maps originals to their clones.
void CopyRow(const void *from, void *to, std::type_index type, CloneContext &context) {
    if (const TypeInfo *info = context.Registry().Find(type))
        context.Registry().CopyFields(*info, from, to, context);
}

bool ReadEnum(std::type_index type, const Json &json, FieldContext &context, int64_t &out) {
    const EnumInfo *info = context.Registry().FindEnum(type);
    if (info == nullptr) {
        context.Error(std::string("enum type is not registered (") + type.name() + ")");
        return false;
    }
    if (json.is_string()) {
        const auto &name = json.get_ref<const std::string &>();
        // Names must match exactly. A number or an unknown name ends at the error below with `out`
        // unwritten, so the codec keeps the old enum value.
        for (const auto &[valueName, value] : info->values) {
            if (valueName == name) {
                out = value;
                return true;
            }
        }
    }
    context.Error("expected a value name of " + info->name + Got(json));
    return false;
}

namespace {
// Accepts null so callers can pass on the result of a failed Find. The maker returned is an entry
// of the type's own `implements` table, not a copy.
const OwnedMaker *FindMaker(const TypeInfo *info, std::type_index base) {
    if (info == nullptr || info->kind != TypeKind::Row)
        return nullptr;
    auto found = info->implements.find(base);
    return found != info->implements.end() ? &found->second : nullptr;
}
} // namespace

// The caller takes ownership of the result and casts it straight to T*, which is valid only
// because it is the address of the `base` part and `base` is typeid(T).
void *ReadOwned(std::type_index base, const Json &json, FieldContext &context) {
    const Json *typeName = content::IsObject(json) ? content::Member(json, "type") : nullptr;
    std::string name;
    if (typeName == nullptr || !content::GetString(*typeName, name)) {
        context.Error("expected {\"type\": row type, \"fields\": {...}}" + Got(json));
        return nullptr;
    }
    const TypeInfo *info = context.Registry().Find(name);
    const OwnedMaker *maker = FindMaker(info, base);
    if (maker == nullptr) {
        // Points the report at the "type" member; the step is undone when this block ends.
        auto step = context.At("type");
        context.Error(info == nullptr ? "unknown type \"" + name + "\"; the field is left empty"
                                      : "type \"" + name + "\" cannot fill this field; it is left empty");
        return nullptr;
    }
    void *made = maker->create();
    // Without "fields" the object is returned just as it was created. A problem inside the fields
    // is reported but does not discard the object.
    if (const Json *fields = content::Member(json, "fields")) {
        auto step = context.At("fields");
        // The base part may lie at a different address from the row, and a void pointer cannot
        // carry that adjustment, so toRow converts it before the fields are read.
        context.Registry().ReadFields(*info, maker->toRow(made), *fields, context);
    }
    return made;
}

// `dynamicType` is the type of the object actually held, so a derived row is copied as itself and
// not cut down to `base`. The caller owns the copy.
void *CopyOwned(std::type_index base, std::type_index dynamicType, const void *from, CloneContext &context) {
    const TypeInfo *info = context.Registry().Find(dynamicType);
    const OwnedMaker *maker = FindMaker(info, base);
    if (maker == nullptr) {
        Log::ErrorF("FieldCodec", "an owned object of type {0} is not a registered row; the copy holds none",
                    dynamicType.name());
        return nullptr;
    }
    void *made = maker->create();
    context.Registry().CopyFields(*info, maker->toRow(const_cast<void *>(from)), maker->toRow(made), context);
    return made;
}

} // namespace detail
} // namespace engine
