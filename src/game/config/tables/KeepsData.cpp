/*
 * Groups the keep rows into two maps keyed by building id, one of damage values and one of
 * resource ids. Each map is built from the row list at its first request and then kept, so a later
 * change to the rows shows only once ApplyData has dropped both maps. An import runs ApplyData
 * before the export, so the JSON holds no row without a building id.
 */
#include "game/config/tables/KeepsData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace game {

const quorvel::FieldTable<KeepsScheme> &KeepsScheme::Fields() {
    static const auto table = quorvel::FieldTable<KeepsScheme>("KeepsScheme")
                                  .Text("BuildingID", &KeepsScheme::BuildingID)
                                  .Float("ObjDamage", &KeepsScheme::ObjDamage)
                                  .Text("AllowedResAdd", &KeepsScheme::AllowedResAdd);
    return table;
}

std::vector<const quorvel::RowListField *> KeepsData::RowLists() const {
    static const quorvel::RowList<KeepsData, KeepsScheme> rows("KeepsTableData", "0", &KeepsData::KeepsTableData,
                                                               KeepsScheme::Fields());
    return {&rows};
}

void KeepsData::ClearEmptyBuilding() {
    // The remaining rows keep their order, which matters because a row's level is its position
    // among the rows of its building.
    std::erase_if(KeepsTableData, [](const KeepsScheme &row) { return row.BuildingID.empty(); });
}

void KeepsData::ApplyData() {
    ClearEmptyBuilding();
    // References handed out earlier by the two getters dangle from here on, so callers must ask
    // again.
    _botDamageDataCache.reset();
    _botAllowedResourcesCache.reset();
}

const std::map<std::string, std::vector<float>> &KeepsData::GetBotDamageData() {
    if (!_botDamageDataCache) {
        _botDamageDataCache = std::make_unique<std::map<std::string, std::vector<float>>>();
        // Rows ("a", 2), ("b", 5), ("a", 3) give a: [2, 3] and b: [5]; a building's rows need not
        // be adjacent.
        for (const KeepsScheme &row : KeepsTableData)
            (*_botDamageDataCache)[row.BuildingID].push_back(row.ObjDamage);
    }
    return *_botDamageDataCache;
}

const std::map<std::string, std::vector<std::string>> &KeepsData::GetBotAllowedResources() {
    if (!_botAllowedResourcesCache) {
        _botAllowedResourcesCache = std::make_unique<std::map<std::string, std::vector<std::string>>>();
        // A blank cell is pushed too, so that an index here and in the damage list means the same
        // row.
        for (const KeepsScheme &row : KeepsTableData) {
            (*_botAllowedResourcesCache)[row.BuildingID].push_back(row.AllowedResAdd);
        }
    }
    return *_botAllowedResourcesCache;
}

void KeepsData::ImportDataComplete() {
    ApplyData();
    ConfigExport::GetExportData(KeepsTableData, GameConfig::PathJsonKeepsData, true);
    engine::Log::Info("KeepsData", "Import Keeps data complete, save to json");
}

} // namespace game
