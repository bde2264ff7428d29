#pragma once
// Placeholder: what the buildings service asks of the upgrade-zone system.
// Its owner fills it in.

#include <cstdint>
#include <string>

namespace game {

class GameEntity;

class IUpgradeTriggerZoneAddedReactiveSystem {
public:
    virtual ~IUpgradeTriggerZoneAddedReactiveSystem() = default;

    virtual bool CanUpgrade(GameEntity &entity) = 0;
    // Restores what was paid of one currency into the upgrade zone.
    virtual void SetAccumulatedProgressAmount(GameEntity &entity, int32_t amount, const std::string &currencyId) = 0;
};

} // namespace game
