/*
 * Maps the loot settings onto named fields of the type registry, so that an asset can fill them.
 * The blocks go from small to large: easings and curve keys, the three motion records, then the
 * asset that holds them. Each member of these four types has its line here, and each string equals
 * the member's name.
 */
#include "game/config/currencies/LootData.h"

#include "engine/tween/EaseTypes.h"
#include "engine/tween/KeyedCurveField.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <utility>
#include <vector>

namespace game {

void LootData::RegisterTypes(engine::TypeRegistry &registry) {
    // Easings and curve keys serve the Ease and KeyedCurve members of the blocks below, so they
    // are registered ahead of them.
    engine::RegisterEaseType(registry);
    engine::RegisterCurveKeyType(registry);
    // With the defaults an arc lasts 0.5 ± 0.1, so 0.4 to 0.6 seconds. scaleCurve starts as a
    // constant 1, while dropCurve has no preset shape.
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
    // Holds a whole LootDropData of its own, so a change to the arc here leaves LootData's two
    // arcs as they were.
    registry.Type<LootDropOnGroundData>("LootDropOnGroundData")
        .Field("lootDropData", &LootDropOnGroundData::lootDropData)
        .Field("durationFlyToGround", &LootDropOnGroundData::durationFlyToGround)
        .Field("dropRadius", &LootDropOnGroundData::dropRadius)
        .Field("minMoveCharacterNormalizeSpeed", &LootDropOnGroundData::minMoveCharacterNormalizeSpeed)
        .Field("lootStartDelay", &LootDropOnGroundData::lootStartDelay)
        .Field("lootStartDelayRandom", &LootDropOnGroundData::lootStartDelayRandom)
        .Field("groundOffsetY", &LootDropOnGroundData::groundOffsetY);
    // Several names repeat those of LootDropData but are separate settings: spendDelayInSequence
    // starts at 0.2 here and at 0.1 there.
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
    // The first two fields share one record type and so take the same keys. maxSpendDuration here
    // is independent of the one inside lootFlyToResourceData, though both start at 3 seconds.
    // GetDropFullDuration reads lootDropData alone, 0.5 + 0.2 = 0.7 by default, without the random
    // part.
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
