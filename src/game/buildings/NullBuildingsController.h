/*
 * Answers the buildings service interface for a level that has none: searches return null, counts
 * are zero, streams are default-made, and commands do nothing. The one piece of state is an empty
 * list that can be handed out by reference. Since commands are ignored, calls may come in any
 * order and leave the other answers unchanged.
 */
#pragma once
// A buildings service of a level without buildings: no enemy is left, no
// stream emits and every search finds none. Doubles derive from it.

#include "game/buildings/IBuildingsController.h"

namespace game {

class NullBuildingsController : public IBuildingsController {
public:
    int32_t LeftEnemyBuildings() const override { return 0; }
    engine::Observable<BuildingView *> OnBuildingActivate() const override { return {}; }
    engine::Observable<BuildingView *> OnBuildingUnlock() const override { return {}; }
    engine::Observable<BuildingView *> OnBuildingBuild() const override { return {}; }
    engine::Observable<BuildingView *> OnBuildingBuildPrepare() const override { return {}; }
    void BuildAllBuildings() override {}
    BuildingView *GetBuildingById(std::string_view) override { return nullptr; }
    void DestroyAllEnemyBuildings() override {}
    void DestroyBuildingFromSave(GameEntity &) override {}
    void RestoreState(GameEntity &, const BuildingVo &) override {}
    bool BlockUnlockBuilding() const override { return false; }
    // Ignored, so BlockUnlockBuilding() still answers false after SetBlockUnlockBuilding(true).
    void SetBlockUnlockBuilding(bool) override {}
    // Returns a reference, so it needs a real vector that lives as long as the controller. Entries
    // a caller adds stay there, because UnlockBlockedBuildings() does not empty it.
    std::vector<BuildingView *> &GetBlockedUnlockBuilding() override { return _blocked; }
    void UnlockBlockedBuildings() override {}
    void PrepareBuildings(const std::vector<BuildingView *> &) override {}
    void RestoreBuildingProgressData(GameEntity &) override {}
    BuildingView *GetBuildingByBuildingDataId(std::string_view) override { return nullptr; }
    void CheckUnlockBuildings() override {}

private:
    std::vector<BuildingView *> _blocked;
};

} // namespace game
