#pragma once
// One level row of an advanced barracks: the squad it fills at that level.

#include <cstdint>

namespace game {

class CharacterView;
class SquadFormationBase;

struct ProductionAdvanceCharacterData {
    int32_t MaxUnits = 0;
    const CharacterView *Character = nullptr;           // unit template produced at this level
    const SquadFormationBase *SquadFormation = nullptr; // formation template the units stand in
    float SquadRadius = 1.5f;                           // handed to the squad's battle activation
    int32_t StarsCount = 1;
};

} // namespace game
