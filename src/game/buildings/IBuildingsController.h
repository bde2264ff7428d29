#pragma once
// The buildings service of a level: lookups, unlock blocking and release,
// restore operations, the enemy-building count and the building streams.

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class BuildingView;
class GameEntity;
struct BuildingVo;

class IBuildingsController {
public:
    virtual ~IBuildingsController() = default;

    // Destructible enemy building targets left.
    virtual int32_t LeftEnemyBuildings() const = 0;
    // A building was activated (main level only), became available, was
    // built, or had its build paid with its presentation starting.
    virtual engine::Observable<BuildingView *> OnBuildingActivate() const = 0;
    virtual engine::Observable<BuildingView *> OnBuildingUnlock() const = 0;
    virtual engine::Observable<BuildingView *> OnBuildingBuild() const = 0;
    virtual engine::Observable<BuildingView *> OnBuildingBuildPrepare() const = 0;
    // Developer console: completes every inactive building with a build zone.
    virtual void BuildAllBuildings() = 0;
    // The first building of the active list whose definition has that id.
    virtual BuildingView *GetBuildingById(std::string_view id) = 0;
    // Developer console: a killing blow to every destructible enemy building.
    virtual void DestroyAllEnemyBuildings() = 0;
    virtual void DestroyBuildingFromSave(GameEntity &building) = 0;
    virtual void RestoreState(GameEntity &building, const BuildingVo &saved) = 0;
    // While set, unlocks are recorded but their events wait for the release.
    virtual bool BlockUnlockBuilding() const = 0;
    virtual void SetBlockUnlockBuilding(bool value) = 0;
    virtual std::vector<BuildingView *> &GetBlockedUnlockBuilding() = 0;
    virtual void UnlockBlockedBuildings() = 0;
    virtual void PrepareBuildings(const std::vector<BuildingView *> &buildings) = 0;
    virtual void RestoreBuildingProgressData(GameEntity &building) = 0;
    // The first building of the whole scene (inactive ones too) with that definition id.
    virtual BuildingView *GetBuildingByBuildingDataId(std::string_view id) = 0;
    // The unlock pass, at once.
    virtual void CheckUnlockBuildings() = 0;
};

} // namespace game
