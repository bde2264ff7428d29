#pragma once
// The per-level rows of production buildings and converters, set on the
// building in the scene.

#include "game/config/currencies/CurrencyAmount.h"

#include <cstdint>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

// One level of a production building: a cycle's length and what it makes.
struct ProductionCurrencyLevelData {
    float ProduceInterval() const { return produceInterval; }
    const CurrencyAmountPtr &ProduceValue() const { return produceValue; }

    float produceInterval = 1.0f; // seconds
    CurrencyAmountPtr produceValue;
};

// One input of a converter: what a cycle consumes and how much is held at most.
struct ProductionCurrencyConvertData {
    int32_t Capacity() const { return capacity; }
    const CurrencyAmountPtr &RequiredCurrency() const { return requiredCurrency; }

    int32_t capacity = 0;
    CurrencyAmountPtr requiredCurrency;
};

// The inputs of one converter level, in order.
struct ProductionCurrencyConvertLevelData {
    const std::vector<ProductionCurrencyConvertData> &RequiredCurrency() const { return requiredCurrency; }

    std::vector<ProductionCurrencyConvertData> requiredCurrency;
};

void RegisterProductionRowTypes(engine::TypeRegistry &registry);

} // namespace game
