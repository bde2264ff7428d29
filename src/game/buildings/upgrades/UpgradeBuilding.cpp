/*
 * Replaces a step's price and requirement lists with copies that are built in full before the old
 * list is dropped.
 */
#include "game/buildings/upgrades/UpgradeBuilding.h"

#include "game/config/tables/GameConfig.h"

namespace game {

void UpgradeBuilding::SetUpgradePrices(const std::vector<CurrencyAmountPtr> &prices) {
    // Built aside first: the step's own list may be handed back.
    std::vector<CurrencyAmountPtr> copied;
    for (const CurrencyAmountPtr &price : prices) {
        // Null prices are skipped, so the step may hold fewer prices than it was given.
        if (price != nullptr)
            copied.push_back(std::make_shared<CurrencyAmount>(price->Currency(), price->Amount()));
    }
    upgradePrices = std::move(copied);
}

void UpgradeBuilding::SetRequiredBuildings(const std::vector<RequiredBuildingData> &rows, GameConfig &gameConfig) {
    // The rows may be this step's own list, so it must stay intact until the loop ends.
    std::vector<RequiredBuildingData> resolved;
    for (const RequiredBuildingData &row : rows)
        resolved.emplace_back(gameConfig.GetBuildingData(row.BuildingId()), row.Level);
    requiredBuildings = std::move(resolved);
}

} // namespace game
