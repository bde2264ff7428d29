#pragma once
// The upgrade sequence of one stat: priced steps in purchase order, each
// holding the full bonus of its level, and the rule that combines a step
// with the character's base value.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/SavedRecords.h"

#include "engine/scene/Asset.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
class TypeRegistry;
} // namespace engine

namespace game {

enum class EUpgradeSequenceApplyType { Add = 0, Multiply = 1, Replace = 2 };

// One purchasable step.
struct UpgradeSequenceItem {
    CurrencyAmountPtr price;
    float value = 0.0f;
};

class UpgradeSequence : public engine::Asset {
public:
    static constexpr const char *kFolder = "Game/UpgradeSequence";
    static constexpr const char *kCaptionKeyPrefix = "upgrade_caption_";

    static void RegisterType(engine::TypeRegistry &registry);

    const std::string &Id() const { return Name(); }
    std::string GetCaptionTemplateLocalize() const { return kCaptionKeyPrefix + Name(); }

    EUpgradeSequenceType Type() const { return type; }
    EUpgradeSequenceApplyType ApplyType() const { return applyType; }
    const std::vector<UpgradeSequenceItem> &Sequence() const { return sequence; }
    const engine::Sprite *Icon() const { return icon; }

    // Throws std::out_of_range naming "applyType" for a rule outside the enumeration.
    static float Apply(EUpgradeSequenceApplyType applyType, float base, float value);

    EUpgradeSequenceType type = EUpgradeSequenceType::Damage;
    EUpgradeSequenceApplyType applyType = EUpgradeSequenceApplyType::Add;
    std::vector<UpgradeSequenceItem> sequence;
    const engine::Sprite *icon = nullptr;
};

} // namespace game
