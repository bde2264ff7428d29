#pragma once
// One step of a building-upgrade table: what raising a building by one level
// costs and which buildings must stand first. The step owns both lists; the
// setters copy what they are given, so a caller may reuse its own lists.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/RequiredBuildingData.h"

#include <vector>

namespace game {

class GameConfig;

class UpgradeBuilding {
public:
    const std::vector<CurrencyAmountPtr> &UpgradePrices() const { return upgradePrices; }
    const std::vector<RequiredBuildingData> &RequiredBuildings() const { return requiredBuildings; }

    // A new amount of the same currency and units for each price, in order.
    void SetUpgradePrices(const std::vector<CurrencyAmountPtr> &prices);
    // Each row's building is looked up by its id; a row whose id names no
    // definition stays, without a building.
    void SetRequiredBuildings(const std::vector<RequiredBuildingData> &rows, GameConfig &gameConfig);

private:
    std::vector<CurrencyAmountPtr> upgradePrices;
    std::vector<RequiredBuildingData> requiredBuildings;
};

} // namespace game
