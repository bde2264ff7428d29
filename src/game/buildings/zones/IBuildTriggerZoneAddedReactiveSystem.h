#pragma once
// What the buildings service, the build actions and the level-up screen ask
// of the build-zone system.

#include <cstdint>
#include <string>

namespace game {

class GameEntity;

class IBuildTriggerZoneAddedReactiveSystem {
public:
    virtual ~IBuildTriggerZoneAddedReactiveSystem() = default;

    // Completes a construction: level 1, active, sound, ad, animation,
    // analytics and the build signals. `skipFirstAnimation`: the first look
    // already played (after a castle expansion).
    virtual void Build(GameEntity &entity, bool skipFirstAnimation) = 0;
    virtual void HideTriggerZone(GameEntity &entity) = 0;
    // Restores what was paid of one currency into the build zone: adds
    // `count` to that currency's counter, made when needed.
    virtual void SetAccumulatedProgressAmount(GameEntity &entity, int32_t count, const std::string &currencyId) = 0;
    // The "build" trigger on every look (the first one left out with
    // `skipFirst`), then a navigation-mesh update a second later.
    virtual void ShowAnimation(GameEntity &entity, bool skipFirst) = 0;
};

} // namespace game
