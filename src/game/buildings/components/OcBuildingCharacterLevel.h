#pragma once
// The building whose level stands for the player's level: a requirement on it
// reads as a level with a star.

#include "game/core/ecs/ObjectComponent.h"

namespace game {

class OcBuildingCharacterLevel : public ObjectComponent {
protected:
    void Init() override;
};

} // namespace game
