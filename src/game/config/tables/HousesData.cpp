/*
 * Turns the imported house rows into a list of purchase multipliers for each building. The import
 * hook cleans the rows before exporting them, while the lookup map is built from whatever rows
 * stand at the first request.
 */
#include "game/config/tables/HousesData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<HousesScheme> &HousesScheme::Fields() {
    static const auto table = quorvel::FieldTable<HousesScheme>("HousesScheme")
                                  .Text("BuildingID", &HousesScheme::BuildingID)
                                  .Float("PurchaseMult", &HousesScheme::PurchaseMult);
    return table;
}

std::vector<const quorvel::RowListField *> HousesData::RowLists() const {
    static const quorvel::RowList<HousesData, HousesScheme> rows("HousesTableData", "0", &HousesData::HousesTableData,
                                                                 HousesScheme::Fields());
    return {&rows};
}

void HousesData::ApplyData() {
    std::erase_if(HousesTableData, [](const HousesScheme &row) { return row.BuildingID.empty(); });
    // The map was built from the old rows, so it must go whenever they change; references handed
    // out earlier by GetBotPurchaseMult dangle from here on.
    _botPurchaseMultDataCache.reset();
}

const std::map<std::string, std::vector<float>> &HousesData::GetBotPurchaseMult() {
    if (!_botPurchaseMultDataCache) {
        _botPurchaseMultDataCache = std::make_unique<std::map<std::string, std::vector<float>>>();
        // Rows (A, 1.5), (B, 2), (A, 1.2) give A: [1.5, 1.2] and B: [2], so swapping two rows of
        // one building swaps its levels.
        for (const HousesScheme &row : HousesTableData) {
            (*_botPurchaseMultDataCache)[row.BuildingID].push_back(row.PurchaseMult);
        }
    }
    return *_botPurchaseMultDataCache;
}

void HousesData::ImportDataComplete() {
    ApplyData();
    ConfigExport::GetExportData(HousesTableData, GameConfig::PathJsonHousesData, true);
    engine::Log::Info("HousesData", "Import HousesData data complete, save to json");
}

} // namespace game
