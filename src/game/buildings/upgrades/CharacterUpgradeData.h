#pragma once
// The forge's damage-upgrade table: one step per level, each with its price
// and the factor it applies to a character's damage. Every character
// definition refers to one.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/scene/Asset.h"

#include <cstdint>
#include <map>

namespace engine {
class TypeRegistry;
}

namespace game {

struct CharacterUpgradeParameters {
    CurrencyAmountPtr currencyAmount; // one strengthening, paid from the forge's stock
    float damageModifier = 0.0f;      // factor on the character's current damage
};

class CharacterUpgradeData : public engine::Asset {
public:
    // Content: {"resourceLevels": {"0": {"currencyAmount": ..., "damageModifier": 1.5}}}.
    static void RegisterType(engine::TypeRegistry &registry);

    const std::map<int32_t, CharacterUpgradeParameters> &ResourceLevels() const { return _resourceLevels; }
    void SetResourceLevels(std::map<int32_t, CharacterUpgradeParameters> levels) {
        _resourceLevels = std::move(levels);
    }

    // The step under key min(level, number of steps) when it exists, else
    // the largest key below it; nullptr, with an error naming the asset,
    // when there is none (the forge then cannot strengthen).
    const CharacterUpgradeParameters *GetForLevels(int32_t level) const;

private:
    std::map<int32_t, CharacterUpgradeParameters> _resourceLevels;
};

} // namespace game
