#pragma once
// One level row of an advanced barracks: the squad it fills at that level.

#include "game/battle/formations/SquadFormation.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class Template;
}

namespace game {

struct ProductionAdvanceCharacterData {
    int32_t MaxUnits = 0;
    const engine::Template *Character = nullptr;          // unit template produced at this level
    engine::ObjectRef<SquadFormationBase> SquadFormation; // formation the units stand in
    float SquadRadius = 1.5f;                             // handed to the squad's battle activation
    int32_t StarsCount = 1;
};

} // namespace game
