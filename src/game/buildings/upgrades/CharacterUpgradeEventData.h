#pragma once
// Placeholder: one raise of a character's stat. Its owner replaces it.

#include "game/core/save/SavedRecords.h"

namespace game {

class CharacterView;

struct CharacterUpgradeEventData {
    ::game::CharacterView *CharacterView = nullptr;
    EUpgradeSequenceType UpgradeSequenceType = EUpgradeSequenceType::Damage;
};

} // namespace game
