/*
 * Describes the upgrade sequence asset to the type registry and works out a stat from a base and
 * one step's value. Apply is static and keeps no state: the caller picks the step and passes the
 * sequence's own rule along with it.
 */
#include "game/buildings/upgrades/UpgradeSequence.h"

#include "game/config/currencies/CurrencyAmountField.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

#include <stdexcept>
#include <string>

namespace game {

// The registered names are string literals, independent of the C++ identifiers, so renaming a
// member or an enumerator does not change the name registered here.
void UpgradeSequence::RegisterType(engine::TypeRegistry &registry) {
    registry.Enum<EUpgradeSequenceType>("EUpgradeSequenceType", {{"Damage", EUpgradeSequenceType::Damage},
                                                                 {"ObjectsDamage", EUpgradeSequenceType::ObjectsDamage},
                                                                 {"Health", EUpgradeSequenceType::Health},
                                                                 {"Speed", EUpgradeSequenceType::Speed},
                                                                 {"MaxStack", EUpgradeSequenceType::MaxStack}});
    registry.Enum<EUpgradeSequenceApplyType>("EUpgradeSequenceApplyType",
                                             {{"Add", EUpgradeSequenceApplyType::Add},
                                              {"Multiply", EUpgradeSequenceApplyType::Multiply},
                                              {"Replace", EUpgradeSequenceApplyType::Replace}});
    registry.Type<UpgradeSequenceItem>("UpgradeSequenceItem")
        .Field("price", &UpgradeSequenceItem::price)
        .Field("value", &UpgradeSequenceItem::value);
    registry.Type<UpgradeSequence>("UpgradeSequence")
        .Field("type", &UpgradeSequence::type)
        .Field("applyType", &UpgradeSequence::applyType)
        .Field("sequence", &UpgradeSequence::sequence)
        .Field("icon", &UpgradeSequence::icon);
}

float UpgradeSequence::Apply(EUpgradeSequenceApplyType applyType, float base, float value) {
    // With base 10 and value 2, Add gives 12, Multiply gives 20 and Replace gives 2, ignoring the
    // base.
    switch (applyType) {
    case EUpgradeSequenceApplyType::Add:
        return base + value;
    case EUpgradeSequenceApplyType::Multiply:
        return base * value;
    case EUpgradeSequenceApplyType::Replace:
        return value;
    }
    // Reached only by a number outside the enumeration, such as a cast 7, which is reported as
    // "applyType: 7".
    throw std::out_of_range("applyType: " + std::to_string(static_cast<int>(applyType)));
}

} // namespace game
