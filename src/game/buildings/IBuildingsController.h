#pragma once
// Placeholder: the buildings service, with the operations late scene
// registration uses. The buildings' owner replaces it.

#include <vector>

namespace game {

class BuildingView;
class GameEntity;
struct BuildingVo;

class IBuildingsController {
public:
    virtual ~IBuildingsController() = default;

    virtual void PrepareBuildings(const std::vector<BuildingView *> &buildings) = 0;
    virtual void RestoreState(GameEntity &building, const BuildingVo &saved) = 0;
    virtual void RestoreBuildingProgressData(GameEntity &building) = 0;
};

} // namespace game
