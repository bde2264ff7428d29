#pragma once
// A building that a player level-up upgrades: at one level, or at each.

#include "game/core/ecs/ObjectComponent.h"

#include <cstdint>

namespace game {

class OcUpgradeByCastleLevelUp : public ObjectComponent {
public:
    int32_t RequiredLevel() const { return requiredLevel; }
    bool ShouldUpgradeEachLevel() const { return shouldUpgradeEachLevel; }

    int32_t requiredLevel = 0;
    bool shouldUpgradeEachLevel = false;

protected:
    void Init() override;
};

} // namespace game
