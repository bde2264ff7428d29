#pragma once
// Placeholder: what the buildings service asks of the build-zone system. Its
// owner fills it in.

#include <cstdint>
#include <string>

namespace game {

class GameEntity;

class IBuildTriggerZoneAddedReactiveSystem {
public:
    virtual ~IBuildTriggerZoneAddedReactiveSystem() = default;

    // Completes the building's build at once.
    virtual void Build(GameEntity &entity, bool withPresentation) = 0;
    virtual void HideTriggerZone(GameEntity &entity) = 0;
    // Restores what was paid of one currency into the build zone.
    virtual void SetAccumulatedProgressAmount(GameEntity &entity, int32_t amount, const std::string &currencyId) = 0;
};

} // namespace game
