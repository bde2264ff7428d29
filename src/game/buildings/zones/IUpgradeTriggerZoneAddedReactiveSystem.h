#pragma once
// What the buildings service and the upgrade screens ask of the upgrade-zone
// system.

#include <cstdint>
#include <string>

namespace game {

class GameEntity;

class IUpgradeTriggerZoneAddedReactiveSystem {
public:
    virtual ~IUpgradeTriggerZoneAddedReactiveSystem() = default;

    // Restores what was paid of one currency into the upgrade zone: adds
    // `count` to that currency's counter, made when needed.
    virtual void SetAccumulatedProgressAmount(GameEntity &entity, int32_t count, const std::string &currencyId) = 0;
    // Shows or hides the zone by the building's level, data and requirements.
    virtual void CheckShowTriggerZone(GameEntity &entity) = 0;
    virtual bool CanUpgrade(GameEntity &entity) = 0;
};

} // namespace game
