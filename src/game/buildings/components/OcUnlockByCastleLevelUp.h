#pragma once
// A building that a player level unlocks instead of its required buildings.

#include "game/core/ecs/ObjectComponent.h"

#include <cstdint>

namespace game {

class OcUnlockByCastleLevelUp : public ObjectComponent {
public:
    int32_t RequiredLevel() const { return requiredLevel; }

    int32_t requiredLevel = 0; // the player level that unlocks the building

protected:
    void Init() override;
};

} // namespace game
