/*
 * Turns building rows into prices, requirements and upgrade steps on the game's definitions. An
 * import first drops rows without an id, then walks the table: a level 1 row writes a
 * BuildingData, any other row leads to the UpgradeBuildingData of its building, and the exports
 * follow. Two members are scratch state for one walk: _parseUpgradeData remembers the buildings
 * already handled, and _upgradeBuildingJsonByLevel holds the steps of the building at hand.
 * Definitions are found through Config(), so a config must be bound or reachable through the
 * helper. The display override queries only read the rows.
 */
#include "game/config/tables/BuildingsTableData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/Placeholders.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "BuildingTableData";

} // namespace

const quorvel::FieldTable<BuildingScheme> &BuildingScheme::Fields() {
    using S = BuildingScheme;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each entry ties a column name to a member.
    static const auto table = quorvel::FieldTable<S>("BuildingScheme")
                                  .Text("BuildingID", &S::BuildingID)
                                  .Int("BuildLV", &S::BuildLV)
                                  .Text("PriceCurrency1", &S::PriceCurrency1)
                                  .Int("PriceValue1", &S::PriceValue1)
                                  .Text("PriceCurrency2", &S::PriceCurrency2)
                                  .Int("PriceValue2", &S::PriceValue2)
                                  .Text("PriceCurrency3", &S::PriceCurrency3)
                                  .Int("PriceValue3", &S::PriceValue3)
                                  .Text("ReqBuilding1", &S::ReqBuilding1)
                                  .Int("ReqLV1", &S::ReqLV1)
                                  .Text("ReqBuilding2", &S::ReqBuilding2)
                                  .Int("ReqLV2", &S::ReqLV2)
                                  .Text("ReqBuilding3", &S::ReqBuilding3)
                                  .Int("ReqLV3", &S::ReqLV3)
                                  .Text("ReqBuilding4", &S::ReqBuilding4)
                                  .Int("ReqLV4", &S::ReqLV4)
                                  .Text("AddCurrency1", &S::AddCurrency1)
                                  .Int("AddValue1", &S::AddValue1)
                                  .Text("AddCurrency2", &S::AddCurrency2)
                                  .Int("AddValue2", &S::AddValue2)
                                  .Text("OverrideDisplayName", &S::OverrideDisplayName)
                                  .Int("OverrideDisplayLv", &S::OverrideDisplayLv)
                                  .Text("OverrideDescription", &S::OverrideDescription);
    return table;
}

std::vector<const quorvel::RowListField *> BuildingsTableData::RowLists() const {
    // Static because the caller gets a pointer to it; a plain local would be gone once the
    // function returns.
    static const quorvel::RowList<BuildingsTableData, BuildingScheme> rows(
        "BuildingTable", "0", &BuildingsTableData::BuildingTable, BuildingScheme::Fields());
    return {&rows};
}

GameConfig *BuildingsTableData::Config() const {
    // A bound config wins. The result can still be null, and the callers here check for that.
    return _config != nullptr ? _config : GameConfigHelper::GameConfig();
}

// Counts rows instead of reading BuildLV, so the result is the top level only when the rows run
// from 1 without gaps or repeats. Rows for levels 1, 2 and 3 give 3; rows for 1 and 4 give 2.
int32_t BuildingsTableData::GetMaxLevel(const std::string &id) const {
    return static_cast<int32_t>(std::count_if(BuildingTable.begin(), BuildingTable.end(),
                                              [&](const BuildingScheme &row) { return row.BuildingID == id; }));
}

// The member pointer picks which text cell must be filled, so one search serves captions and
// descriptions. Rows with that cell empty are passed over: of two rows for the same level, the
// second can supply a text the first lacks. The result points into BuildingTable and lasts only
// until the table changes.
const BuildingScheme *BuildingsTableData::FindOverride(const std::string &id, int32_t level,
                                                       std::string BuildingScheme::*cell) const {
    for (const BuildingScheme &row : BuildingTable) {
        if (row.BuildingID == id && row.BuildLV == level && !(row.*cell).empty())
            return &row;
    }
    return nullptr;
}

bool BuildingsTableData::HasOverrideDisplayName(const std::string &id, int32_t level,
                                                std::string &overrideDisplayName) const {
    const BuildingScheme *row = FindOverride(id, level, &BuildingScheme::OverrideDisplayName);
    // The output is overwritten on a miss too, so the caller's old text does not survive the call.
    overrideDisplayName = row != nullptr ? row->OverrideDisplayName : std::string();
    return row != nullptr;
}

bool BuildingsTableData::HasOverrideDescription(const std::string &id, int32_t level,
                                                std::string &overrideDescription) const {
    const BuildingScheme *row = FindOverride(id, level, &BuildingScheme::OverrideDescription);
    overrideDescription = row != nullptr ? row->OverrideDescription : std::string();
    return row != nullptr;
}

bool BuildingsTableData::HasOverrideDisplayLevel(const std::string &id, int32_t level,
                                                 int32_t &overrideDisplayLevel) const {
    // Keyed on the caption cell: a level number without a caption is no override.
    const BuildingScheme *row = FindOverride(id, level, &BuildingScheme::OverrideDisplayName);
    // A miss gives 0, but so does a captioned row whose level cell is 0; only the return value
    // tells them apart.
    overrideDisplayLevel = row != nullptr ? row->OverrideDisplayLv : 0;
    return row != nullptr;
}

void BuildingsTableData::ImportDataComplete() {
    // Rows without an id go first, since they name no definition the next step could write to.
    ClearEmptyBuilding();
    ApplyBuildingData();
    if (GameConfig *config = Config()) {
        config->GetExportBuildingsData(true);
        config->GetExportBuildingsUpgradeData(true);
    }
    engine::Log::Info(kOwner, "Import Building data complete, save to json");
}

void BuildingsTableData::ClearEmptyBuilding() {
    std::erase_if(BuildingTable, [](const BuildingScheme &row) { return row.BuildingID.empty(); });
}

void BuildingsTableData::ApplyBuildingData() {
    // A name left from an earlier walk would make that building count as done, and its upgrades
    // would be skipped.
    _parseUpgradeData.clear();
    for (const BuildingScheme &row : BuildingTable) {
        std::string error;
        // With rows at levels 1, 2 and 3 of one building, the first writes the building, the
        // second writes all of its upgrade steps, and the third finds the work done and returns
        // true.
        bool ok = row.BuildLV == 1 ? TryParseBuildingData(row, error) : TryParseUpgradeBuildingData(row, error);
        if (!ok)
            engine::Log::Error(kOwner, error);
    }
    _upgradeBuildingJsonByLevel.clear();
}

bool BuildingsTableData::TryParseBuildingData(const BuildingScheme &row, std::string &error) {
    GameConfig *config = Config();
    BuildingData *building = nullptr;
    if (config != nullptr) {
        for (BuildingData *candidate : config->GetBuildingData()) {
            if (candidate->Name() == row.BuildingID) {
                building = candidate;
                break;
            }
        }
    }
    if (building == nullptr) {
        error = "TryParseBuildingData error not found BuildingData for id = " + row.BuildingID;
        return false;
    }
    // A building was found, so config cannot be null from here on.
    building->SetPriceBuild(ParsePrice(row));
    building->SetRequiredBuildings(ParseRequiredBuildings(row), *config);
    building->SetAddCurrencyOnBuild(ParseAddCurrencyOnBuild(row));
    building->SetMaxLevel(GetMaxLevel(building->Id()));
    return true;
}

bool BuildingsTableData::TryParseUpgradeBuildingData(const BuildingScheme &row, std::string &error) {
    if (std::find(_parseUpgradeData.begin(), _parseUpgradeData.end(), row.BuildingID) != _parseUpgradeData.end()) {
        return true;
    }
    // Noted before the lookup, so a missing upgrade definition is logged once per building and not
    // once per row.
    _parseUpgradeData.push_back(row.BuildingID);
    // The definition is found by a built id: a BuildingID of "Mill" looks for "MillUpgradeData",
    // compared with Id() and not with Name().
    const std::string templateId = row.BuildingID + "UpgradeData";
    GameConfig *config = Config();
    UpgradeBuildingData *upgrade = nullptr;
    if (config != nullptr) {
        for (UpgradeBuildingData *candidate : config->GetUpgradeBuildingData()) {
            if (candidate->Id() == templateId) {
                upgrade = candidate;
                break;
            }
        }
    }
    if (upgrade == nullptr) {
        error = "TryParseUpgradeBuildingData error not found UpgradeBuildingData for id = " + row.BuildingID +
                "; find for templateId = " + templateId;
        return false;
    }
    // Gathered from the whole table, so the rows of a building need not stand together or in level
    // order.
    std::vector<const BuildingScheme *> steps;
    for (const BuildingScheme &other : BuildingTable) {
        if (other.BuildingID == row.BuildingID && other.BuildLV > 1)
            steps.push_back(&other);
    }
    // Stable, so rows of equal level keep their table order and the first of them wins below.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const BuildingScheme *a, const BuildingScheme *b) { return a->BuildLV < b->BuildLV; });
    // The map is shared by all buildings; steps of the previous one must not leak into this one.
    _upgradeBuildingJsonByLevel.clear();
    for (const BuildingScheme *step : steps) {
        // The key is one below the level reached: the upgrade to level 2 is stored under 1, the
        // upgrade to 3 under 2. Rows for levels 2, 3 and 3 fill keys 1 and 2, and the last row is
        // logged and passed over.
        auto [at, added] = _upgradeBuildingJsonByLevel.try_emplace(step->BuildLV - 1);
        if (!added) {
            // One key holds one step: the first row of a level stays.
            engine::Log::Error(kOwner, engine::Log::Format("TryParseUpgradeBuildingData error second row for id = {0}, "
                                                           "BuildLV = {1}; the first row stays",
                                                           step->BuildingID, step->BuildLV));
            continue;
        }
        at->second.UpgradePrices = ParsePrice(*step);
        at->second.RequiredBuildings = ParseRequiredBuildings(*step);
    }
    upgrade->SetResourceLevels(_upgradeBuildingJsonByLevel, *config);
    return true;
}

std::vector<CurrencyAmountPtr> BuildingsTableData::ParsePrice(const BuildingScheme &row) {
    std::vector<CurrencyAmountPtr> list;
    // Without a config the list comes back empty.
    if (GameConfig *config = Config()) {
        config->DeserializeAndAddCurrencyAmount(row.PriceCurrency1, row.PriceValue1, list);
        config->DeserializeAndAddCurrencyAmount(row.PriceCurrency2, row.PriceValue2, list);
        config->DeserializeAndAddCurrencyAmount(row.PriceCurrency3, row.PriceValue3, list);
    }
    return list;
}

std::vector<CurrencyAmountPtr> BuildingsTableData::ParseAddCurrencyOnBuild(const BuildingScheme &row) {
    std::vector<CurrencyAmountPtr> list;
    if (GameConfig *config = Config()) {
        config->DeserializeAndAddCurrencyAmount(row.AddCurrency1, row.AddValue1, list);
        config->DeserializeAndAddCurrencyAmount(row.AddCurrency2, row.AddValue2, list);
    }
    return list;
}

std::vector<RequiredBuildingData> BuildingsTableData::ParseRequiredBuildings(const BuildingScheme &row) {
    std::vector<RequiredBuildingData> list;
    DeserializeAndAddRequiredBuilding(row.ReqBuilding1, row.ReqLV1, list);
    DeserializeAndAddRequiredBuilding(row.ReqBuilding2, row.ReqLV2, list);
    DeserializeAndAddRequiredBuilding(row.ReqBuilding3, row.ReqLV3, list);
    DeserializeAndAddRequiredBuilding(row.ReqBuilding4, row.ReqLV4, list);
    return list;
}

void BuildingsTableData::DeserializeAndAddRequiredBuilding(const std::string &id, int32_t level,
                                                           std::vector<RequiredBuildingData> &list) {
    // An empty id marks an unused slot. A negative level drops the requirement, while level 0, the
    // default of the field, is kept.
    if (id.empty() || level < 0)
        return;
    const BuildingData *building = nullptr;
    if (GameConfig *config = Config()) {
        for (const BuildingData *candidate : config->GetBuildingData()) {
            // Matched on Name(), as TryParseBuildingData does for BuildingID, so both kinds of
            // column use the same spelling.
            if (candidate->Name() == id) {
                building = candidate;
                break;
            }
        }
    }
    if (building == nullptr) {
        engine::Log::Error(kOwner, "DeserializeAndAddRequiredBuilding error not found BuildingData for id = " + id);
    }
    list.emplace_back(building, level);
}

} // namespace game
