#pragma once
// Placeholder: the upgrade sequence of one stat of the leader. Its owner replaces it.

#include "game/core/save/SavedRecords.h"

#include "engine/scene/Asset.h"

namespace game {

class UpgradeSequence : public engine::Asset {
public:
    EUpgradeSequenceType Type() const { return type; }

    EUpgradeSequenceType type = EUpgradeSequenceType::Damage;
};

} // namespace game
