#pragma once
// The buildings table: one row per building and level. At authoring time
// its import writes the building and upgrade definitions and their JSON
// texts; at run time only its per-level display overrides are read.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"
#include "game/config/tables/BuildingsJson.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

class GameConfig;

struct BuildingScheme {
    std::string BuildingID;
    int32_t BuildLV = 0; // 1 is the construction; 2 and above the upgrade to that level
    std::string PriceCurrency1;
    int32_t PriceValue1 = 0;
    std::string PriceCurrency2;
    int32_t PriceValue2 = 0;
    std::string PriceCurrency3;
    int32_t PriceValue3 = 0;
    std::string ReqBuilding1;
    int32_t ReqLV1 = 0;
    std::string ReqBuilding2;
    int32_t ReqLV2 = 0;
    std::string ReqBuilding3;
    int32_t ReqLV3 = 0;
    std::string ReqBuilding4;
    int32_t ReqLV4 = 0;
    std::string AddCurrency1; // read from level-1 rows only
    int32_t AddValue1 = 0;
    std::string AddCurrency2;
    int32_t AddValue2 = 0;
    std::string OverrideDisplayName;
    int32_t OverrideDisplayLv = 0; // taken only from a row with an OverrideDisplayName
    std::string OverrideDescription;

    static const quorvel::FieldTable<BuildingScheme> &Fields();
};

class BuildingsTableData : public quorvel::DataContainerBase {
public:
    std::vector<BuildingScheme> BuildingTable;

    // Where definitions and currencies are found; the settings hub binds itself.
    void BindConfig(GameConfig &config) { _config = &config; }
    // Back to the static settings asset, for a hub that goes away first.
    void UnbindConfig() { _config = nullptr; }

    // Number of rows of that building; 0 when none.
    int32_t GetMaxLevel(const std::string &id) const;
    // The first row of that building and level with a caption override.
    bool HasOverrideDisplayName(const std::string &id, int32_t level, std::string &overrideDisplayName) const;
    bool HasOverrideDescription(const std::string &id, int32_t level, std::string &overrideDescription) const;
    bool HasOverrideDisplayLevel(const std::string &id, int32_t level, int32_t &overrideDisplayLevel) const;

    // The import's steps: drops rows without a building, writes the rows
    // into the definitions, rewrites both JSON texts and logs.
    void ImportDataComplete() override;
    // The import's writing step alone; errors are logged and the walk goes on.
    void ApplyBuildingData();

    std::vector<const quorvel::RowListField *> RowLists() const override;

private:
    GameConfig *Config() const;
    void ClearEmptyBuilding();
    bool TryParseBuildingData(const BuildingScheme &row, std::string &error);
    bool TryParseUpgradeBuildingData(const BuildingScheme &row, std::string &error);
    std::vector<CurrencyAmountPtr> ParsePrice(const BuildingScheme &row);
    std::vector<RequiredBuildingData> ParseRequiredBuildings(const BuildingScheme &row);
    std::vector<CurrencyAmountPtr> ParseAddCurrencyOnBuild(const BuildingScheme &row);
    void DeserializeAndAddRequiredBuilding(const std::string &id, int32_t level,
                                           std::vector<RequiredBuildingData> &list);
    const BuildingScheme *FindOverride(const std::string &id, int32_t level, std::string BuildingScheme::*cell) const;

    GameConfig *_config = nullptr;
    std::vector<std::string> _parseUpgradeData;
    std::map<int32_t, UpgradeBuildingJson> _upgradeBuildingJsonByLevel;
};

} // namespace game
