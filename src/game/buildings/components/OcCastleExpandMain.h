#pragma once
// The player's main castle, whose expansion the hint arrow ranks first.

#include "game/core/ecs/ObjectComponent.h"

namespace game {

class OcCastleExpandMain : public ObjectComponent {
protected:
    void Init() override;
};

} // namespace game
