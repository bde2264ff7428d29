/*
 * Decides whether a building can go up a level, from its current level, the maximum in its
 * building data, the upgrade row of its level and the levels of other buildings. CanUpgrade makes
 * the checks on the building itself first and then calls CheckRequiredBuildings, which scans the
 * buildings provider. The class caches nothing, so each call reads the levels afresh.
 */
#include "game/core/providers/UpgradeProvider.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ProviderReads.h"

namespace game {

UpgradeProvider::UpgradeProvider(IBuildingsProvider &buildingsProvider) : _buildingsProvider(buildingsProvider) {}

BuildingView *UpgradeProvider::ViewOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// The row is looked up under the current level, not the next: with a maximum of 5, level 4 needs a
// row for 4, while level 5 already fails IsBelowMaxLevel.
bool UpgradeProvider::HasRowForLevel(const BuildingView &view) {
    return view.upgradeData != nullptr && view.upgradeData->HasDataForLevel(view.level);
}

bool UpgradeProvider::IsBelowMaxLevel(const BuildingView &view) {
    return view.buildingData != nullptr && view.level < view.buildingData->MaxLevel();
}

bool UpgradeProvider::HasNextLevel(GameEntity &entity) {
    const BuildingView *view = ViewOf(entity);
    return view != nullptr && IsBelowMaxLevel(*view) && HasRowForLevel(*view);
}

bool UpgradeProvider::CanUpgrade(GameEntity &entity, bool &hasNextLevel) {
    hasNextLevel = false;
    const BuildingView *view = ViewOf(entity);
    if (view == nullptr || view->level == 0)
        return false;
    if (!IsBelowMaxLevel(*view) || view->upgradeData == nullptr)
        return false;
    // Set before the requirements are known, so a caller can see true here with a false result
    // when only the requirements hold the building back.
    hasNextLevel = HasRowForLevel(*view);
    // The requirement check runs even without a row (it then passes).
    const RequiredBuildingData *unmet = nullptr;
    bool requirementsMet = CheckRequiredBuildings(entity, unmet);
    return hasNextLevel && requirementsMet;
}

// Each own building that matches a requirement must reach its level: if level 3 is asked, copies
// at 3 and 2 fail on the second. A requirement that matches no listed building does not fail.
bool UpgradeProvider::CheckRequiredBuildings(GameEntity &entity, const RequiredBuildingData *&requiredBuildingData) {
    requiredBuildingData = nullptr;
    const BuildingView *view = ViewOf(entity);
    if (view == nullptr || view->upgradeData == nullptr)
        return true;
    const std::vector<RequiredBuildingData> *required =
        ProviderReads::RequiredBuildingsForLevel(*view->upgradeData, view->level);
    if (required == nullptr || required->empty())
        return true;

    for (GameEntity *building : _buildingsProvider.GetAllBuildings()) {
        const BuildingView *other = ViewOf(*building);
        if (other == nullptr || other->isEnemy || other->buildingData == nullptr)
            continue;
        for (const RequiredBuildingData &entry : *required) {
            // A requirement without a definition names no building.
            if (entry.Building == nullptr || other->buildingData->Id() != entry.Building->Id())
                continue;
            // The zero test matters when entry.Level is 0, since 0 < 0 alone would let a level 0
            // building pass.
            if (other->level == 0 || other->level < entry.Level) {
                requiredBuildingData = &entry;
                return false;
            }
        }
    }
    return true;
}

} // namespace game
