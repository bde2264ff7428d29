#pragma once
// The JSON forms of building definitions and building upgrade tables: the
// texts "Json/BuildingsData" and "Json/BuildingsUpgradeData", read by the
// buildings walks and written by the exports. Amounts read here carry only a
// currency id; they are resolved to definitions when applied.

#include "game/buildings/upgrades/UpgradeBuilding.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/quorvel/RowsJson.h"
#include "game/config/tables/RequiredBuildingData.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One step of a building upgrade table as JSON.
struct UpgradeBuildingJson {
    std::vector<CurrencyAmountPtr> UpgradePrices;
    std::vector<RequiredBuildingData> RequiredBuildings;
};

// One building's upgrade table as read: the steps by the level before each.
struct BuildingUpgradeDataJsonImport {
    std::string Id;
    std::map<int32_t, UpgradeBuildingJson> ResourceLevels;
};

// One building's upgrade table as the export writes it: the asset's own
// steps, written through their accessors under the same member names.
struct BuildingUpgradeDataJson {
    std::string Id;
    std::map<int32_t, UpgradeBuilding> ResourceLevels;
};

// One building definition as JSON.
struct BuildingDataJson {
    std::string Id;
    std::vector<CurrencyAmountPtr> PricesBuild;
    std::vector<CurrencyAmountPtr> AddCurrencyOnBuild;
    std::vector<RequiredBuildingData> RequiredBuildings;
    int32_t MaxLevel = 0;
};

// All or nothing: a member of the wrong type rejects the whole text and is
// reported with the file and JSON path; `entries` is then left alone.
// Missing or null lists read as empty.
bool ReadBuildingsJson(std::string_view text, std::string_view file, std::vector<BuildingDataJson> &entries,
                       std::vector<quorvel::ReadProblem> &problems);
bool ReadBuildingsUpgradeJson(std::string_view text, std::string_view file,
                              std::vector<BuildingUpgradeDataJsonImport> &entries,
                              std::vector<quorvel::ReadProblem> &problems);

// A definition's own data in its asset file: the "fields" members
// "maxLevel", "pricesBuild", "addCurrencyOnBuild" and "requiredBuildings",
// in the forms above. `entry.Id` stays as it was. All or nothing.
bool ReadBuildingAssetData(std::string_view text, std::string_view file, BuildingDataJson &entry,
                           std::vector<quorvel::ReadProblem> &problems);

// Indented JSON arrays, members in declaration order; level keys as decimal text.
std::string WriteBuildingsJson(const std::vector<BuildingDataJson> &entries);
std::string WriteBuildingsUpgradeJson(const std::vector<BuildingUpgradeDataJsonImport> &entries);
std::string WriteBuildingsUpgradeJson(const std::vector<BuildingUpgradeDataJson> &entries);

} // namespace game
