#pragma once
// Placeholder: the entity system that re-checks upgrade zones on building level-ups. Its owner replaces it.

#include "engine/ecs/Systems.h"

namespace game {

class UpgradeTriggerZoneInitializeSystem final : public engine::IInitializeSystem {
public:
    void Initialize() override {}
};

} // namespace game
