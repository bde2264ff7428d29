#pragma once
// The base value of each stat an upgrade changes, with the format the
// upgrade screens write it in.

#include "game/core/save/SavedRecords.h"

#include <string>

namespace game {

class IUpgradeValues {
public:
    virtual ~IUpgradeValues() = default;

    // The stat's base value and its format ("#.#" or "#"); throws
    // std::out_of_range naming "type" for a type outside the enumeration.
    virtual float GetValue(EUpgradeSequenceType type, std::string &format) const = 0;
    // GetValue written with its format.
    virtual std::string GetValueFormat(EUpgradeSequenceType type) const = 0;
};

} // namespace game
