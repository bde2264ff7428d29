#pragma once
// One raise of a character's stat.

#include "game/core/save/SavedRecords.h"

namespace game {

class CharacterView;

struct CharacterUpgradeEventData {
    ::game::CharacterView *CharacterView = nullptr;
    EUpgradeSequenceType UpgradeSequenceType = EUpgradeSequenceType::Damage;
};

} // namespace game
