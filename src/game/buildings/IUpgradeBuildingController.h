#pragma once
// Placeholder: the building upgrade runner. Its owner replaces it.

#include <functional>

namespace game {

class GameEntity;

class IUpgradeBuildingController {
public:
    virtual ~IUpgradeBuildingController() = default;

    // Presents the level rise of the building; `complete` (may be empty) runs
    // when the presentation is over.
    virtual void ShowUpgradeFx(GameEntity &entity, std::function<void()> complete) = 0;
};

} // namespace game
