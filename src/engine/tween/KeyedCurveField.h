#pragma once
// A keyed curve as a content field: its list of keys. Include it where a
// type with a curve field is registered; RegisterCurveKeyType names the key
// rows and is safe to call from every module that needs them.

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/KeyedCurve.h"

#include <utility>
#include <vector>

namespace engine {

template <> struct FieldCodec<KeyedCurve> {
    static void Read(KeyedCurve &curve, const Json &json, FieldContext &context) {
        std::vector<CurveKey> keys;
        FieldCodec<std::vector<CurveKey>>::Read(keys, json, context);
        curve = KeyedCurve(std::move(keys));
    }
    static void Copy(const KeyedCurve &from, KeyedCurve &to, CloneContext &) { to = from; }
};

inline void RegisterCurveKeyType(TypeRegistry &registry) {
    if (registry.Find(typeid(CurveKey)) != nullptr)
        return;
    registry.Type<CurveKey>("CurveKey")
        .Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value)
        .Field("inTangent", &CurveKey::inTangent)
        .Field("outTangent", &CurveKey::outTangent);
}

} // namespace engine
