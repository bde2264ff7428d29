#pragma once
// The upgrade checks of buildings (see IUpgradeProvider), over the buildings provider.

#include "game/core/providers/IUpgradeProvider.h"

#include <vector>

namespace game {

class BuildingView;
class IBuildingsProvider;

class UpgradeProvider final : public IUpgradeProvider {
public:
    explicit UpgradeProvider(IBuildingsProvider &buildingsProvider);

    bool CanUpgrade(GameEntity &entity, bool &hasNextLevel) override;
    bool HasNextLevel(GameEntity &entity) override;
    bool CheckRequiredBuildings(GameEntity &entity, const RequiredBuildingData *&requiredBuildingData) override;

private:
    // The entity's view, or nullptr when it has none (or it is gone).
    static BuildingView *ViewOf(const GameEntity &entity);
    static bool HasRowForLevel(const BuildingView &view);
    static bool IsBelowMaxLevel(const BuildingView &view);

    IBuildingsProvider &_buildingsProvider;
};

} // namespace game
