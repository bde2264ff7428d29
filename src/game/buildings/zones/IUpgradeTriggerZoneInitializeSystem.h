#pragma once
// The re-check of upgrade zones after building level-ups, as the build hint
// arrow hears it.

#include "engine/reactive/Observable.h"

namespace game {

class BuildingView;

class IUpgradeTriggerZoneInitializeSystem {
public:
    virtual ~IUpgradeTriggerZoneInitializeSystem() = default;

    // The building whose level-up caused a re-check, after the pass.
    virtual engine::Observable<BuildingView *> CheckShowTriggerZone() const = 0;
};

} // namespace game
