#include "game/config/currencies/LootData.h"

#include "engine/tween/EaseTypes.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <utility>
#include <vector>

namespace engine {

// A keyed curve in content: its list of keys.
template <> struct FieldCodec<KeyedCurve> {
    static void Read(KeyedCurve &curve, const Json &json, FieldContext &context) {
        std::vector<CurveKey> keys;
        FieldCodec<std::vector<CurveKey>>::Read(keys, json, context);
        curve = KeyedCurve(std::move(keys));
    }
    static void Copy(const KeyedCurve &from, KeyedCurve &to, CloneContext &) { to = from; }
};

} // namespace engine

namespace game {

void LootData::RegisterTypes(engine::TypeRegistry &registry) {
    engine::RegisterEaseType(registry);
    if (registry.Find(typeid(engine::CurveKey)) == nullptr) {
        registry.Type<engine::CurveKey>("CurveKey")
            .Field("time", &engine::CurveKey::time)
            .Field("value", &engine::CurveKey::value)
            .Field("inTangent", &engine::CurveKey::inTangent)
            .Field("outTangent", &engine::CurveKey::outTangent);
    }
    registry.Type<LootDropData>("LootDropData")
        .Field("maxLootCount", &LootDropData::maxLootCount)
        .Field("spawnDelayInSequence", &LootDropData::spawnDelayInSequence)
        .Field("spendDelayInSequence", &LootDropData::spendDelayInSequence)
        .Field("durationDrop", &LootDropData::durationDrop)
        .Field("durationDropRandom", &LootDropData::durationDropRandom)
        .Field("dropCurveEase", &LootDropData::dropCurveEase)
        .Field("durationFlyToTarget", &LootDropData::durationFlyToTarget)
        .Field("dropCurve", &LootDropData::dropCurve)
        .Field("curveUpMult", &LootDropData::curveUpMult)
        .Field("curveForwardMult", &LootDropData::curveForwardMult)
        .Field("randomWidthMultiplier", &LootDropData::randomWidthMultiplier)
        .Field("scaleCurve", &LootDropData::scaleCurve)
        .Field("xRotationRandom", &LootDropData::xRotationRandom)
        .Field("yRotationRandom", &LootDropData::yRotationRandom)
        .Field("zRotationRandom", &LootDropData::zRotationRandom);
    registry.Type<LootDropOnGroundData>("LootDropOnGroundData")
        .Field("lootDropData", &LootDropOnGroundData::lootDropData)
        .Field("durationFlyToGround", &LootDropOnGroundData::durationFlyToGround)
        .Field("dropRadius", &LootDropOnGroundData::dropRadius)
        .Field("minMoveCharacterNormalizeSpeed", &LootDropOnGroundData::minMoveCharacterNormalizeSpeed)
        .Field("lootStartDelay", &LootDropOnGroundData::lootStartDelay)
        .Field("lootStartDelayRandom", &LootDropOnGroundData::lootStartDelayRandom)
        .Field("groundOffsetY", &LootDropOnGroundData::groundOffsetY);
    registry.Type<LootFlyToResourceData>("LootFlyToResourceData")
        .Field("dropCurve", &LootFlyToResourceData::dropCurve)
        .Field("scaleCurve", &LootFlyToResourceData::scaleCurve)
        .Field("timeScaleCurve", &LootFlyToResourceData::timeScaleCurve)
        .Field("randomCurveModificator", &LootFlyToResourceData::randomCurveModificator)
        .Field("durationDrop", &LootFlyToResourceData::durationDrop)
        .Field("spendDelayInSequence", &LootFlyToResourceData::spendDelayInSequence)
        .Field("maxSpendDuration", &LootFlyToResourceData::maxSpendDuration)
        .Field("dropCurveEase", &LootFlyToResourceData::dropCurveEase)
        .Field("xRotationRandom", &LootFlyToResourceData::xRotationRandom)
        .Field("yRotationRandom", &LootFlyToResourceData::yRotationRandom)
        .Field("zRotationRandom", &LootFlyToResourceData::zRotationRandom);
    registry.Type<LootData>("LootData")
        .Field("lootDropData", &LootData::lootDropData)
        .Field("lootDropOnSpendData", &LootData::lootDropOnSpendData)
        .Field("lootDropOnGroundData", &LootData::lootDropOnGroundData)
        .Field("lootFlyToResourceData", &LootData::lootFlyToResourceData)
        .Field("sizeInStack", &LootData::sizeInStack)
        .Field("fvxDestroyFromStack", &LootData::fvxDestroyFromStack)
        .Field("shouldRotateInStack", &LootData::shouldRotateInStack)
        .Field("maxSpendDuration", &LootData::maxSpendDuration)
        .Field("maxDropDuration", &LootData::maxDropDuration);
}

} // namespace game
