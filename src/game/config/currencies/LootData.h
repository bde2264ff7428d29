#pragma once
// The motion settings of one currency's loot pieces: one asset per currency
// kind under "Game/Loot", referenced by the currency definition. Durations
// are seconds, angles degrees, distances world units; curves run over 0..1.

#include "engine/scene/Asset.h"
#include "engine/tween/Ease.h"
#include "engine/tween/KeyedCurve.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

// An arc out of a source and the flight after it.
struct LootDropData {
    int32_t maxLootCount = 10;         // most pieces of one reward burst
    float spawnDelayInSequence = 0.1f; // spacing of a launch sequence
    float spendDelayInSequence = 0.1f; // spacing of a payment sequence
    float durationDrop = 0.5f;
    float durationDropRandom = 0.1f; // the arc lasts durationDrop ± this
    engine::Ease dropCurveEase = engine::Ease::Linear;
    float durationFlyToTarget = 0.2f;
    engine::KeyedCurve dropCurve; // height profile; set in the asset
    float curveUpMult = 1.0f;
    float curveForwardMult = 1.0f;
    float randomWidthMultiplier = 1.0f;
    engine::KeyedCurve scaleCurve = engine::KeyedCurve::Constant(1.0f);
    glm::vec2 xRotationRandom{360.0f, 720.0f}; // spin, degrees per second (min, max)
    glm::vec2 yRotationRandom{360.0f, 720.0f};
    glm::vec2 zRotationRandom{360.0f, 720.0f};
};

// A drop onto the ground, the settle and the leader's pick-up.
struct LootDropOnGroundData {
    LootDropData lootDropData; // the arc, and the pick-up flight's duration
    float durationFlyToGround = 0.1f;
    float dropRadius = 3.0f; // pick-up distance to the leader
    float minMoveCharacterNormalizeSpeed = 0.3f;
    float lootStartDelay = 1.0f; // time on the ground before a pick-up
    float lootStartDelayRandom = 0.1f;
    float groundOffsetY = 1.0f;
};

// A flight into the top bar's counters.
struct LootFlyToResourceData {
    engine::KeyedCurve dropCurve; // sideways bow; set in the asset
    engine::KeyedCurve scaleCurve = engine::KeyedCurve::Constant(1.0f);
    engine::KeyedCurve timeScaleCurve = engine::KeyedCurve::Constant(1.0f); // progress warp
    glm::vec2 randomCurveModificator{0.0f, 5.0f};                           // bow strength range
    float durationDrop = 0.5f;
    float spendDelayInSequence = 0.2f;
    float maxSpendDuration = 3.0f;
    engine::Ease dropCurveEase = engine::Ease::Linear;
    glm::vec2 xRotationRandom{360.0f, 720.0f};
    glm::vec2 yRotationRandom{360.0f, 720.0f};
    glm::vec2 zRotationRandom{360.0f, 720.0f};
};

class LootData : public engine::Asset {
public:
    LootDropData lootDropData;        // Drop(false)
    LootDropData lootDropOnSpendData; // Drop(true)
    LootDropOnGroundData lootDropOnGroundData;
    LootFlyToResourceData lootFlyToResourceData;
    float sizeInStack = 0.5f;                              // height taken in a carried stack
    const engine::Template *fvxDestroyFromStack = nullptr; // effect where a piece leaves for the top bar
    bool shouldRotateInStack = false;
    float maxSpendDuration = 3.0f; // bound of a paced payment
    float maxDropDuration = 3.0f;  // bound of a sequence of drops

    // The arc and the flight after it.
    float GetDropFullDuration() const { return lootDropData.durationDrop + lootDropData.durationFlyToTarget; }

    // The asset and its parts, with curves as lists of keys
    // {"time", "value", "inTangent", "outTangent"} and easings by name.
    static void RegisterTypes(engine::TypeRegistry &registry);
};

} // namespace game
