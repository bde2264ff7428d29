#pragma once
// The upgrade service of a level: raises a paid building's level and
// presents it, holding unlocks back until the presentation ends.

#include <functional>

namespace game {

class GameEntity;

class IUpgradeBuildingController {
public:
    virtual ~IUpgradeBuildingController() = default;

    // Presents the level rise by the building's upgrade action, then runs `complete`.
    virtual void ShowUpgradeFx(GameEntity &entity, std::function<void()> complete = {}) = 0;
    // The castle-expansion camera sequence: `show` runs when the camera is
    // out and the new look is due, `complete` when the camera is back.
    virtual void ShowUpgradeFxCastleExpandCamera(GameEntity &entity, std::function<void()> complete = {},
                                                 std::function<void()> show = {}) = 0;
};

} // namespace game
