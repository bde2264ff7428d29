/*
 * Serves converter rows by exact level from lists that are copied out of the table on first
 * request. An import ends in ApplyData, which prunes the table and drops those lists, and the
 * table is then written out as JSON. Code that changes the rows must call ApplyData before the
 * next lookup, or old copies are returned.
 */
#include "game/config/tables/ConvertersData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<ConvertersScheme> &ConvertersScheme::Fields() {
    static const auto table = quorvel::FieldTable<ConvertersScheme>("ConvertersScheme")
                                  .Text("ResourceDisposeCur", &ConvertersScheme::ResourceDisposeCur)
                                  .Int("CurrencyReqLv", &ConvertersScheme::CurrencyReqLv)
                                  .Int("CurrencyExchangePrice", &ConvertersScheme::CurrencyExchangePrice)
                                  .Text("CurrencyExchange", &ConvertersScheme::CurrencyExchange);
    return table;
}

std::vector<const quorvel::RowListField *> ConvertersData::RowLists() const {
    static const quorvel::RowList<ConvertersData, ConvertersScheme> rows(
        "ConvertersTableData", "0", &ConvertersData::ConvertersTableData, ConvertersScheme::Fields());
    return {&rows};
}

void ConvertersData::ApplyData() {
    std::erase_if(ConvertersTableData, [](const ConvertersScheme &row) { return row.ResourceDisposeCur.empty(); });
    // The cached lists hold copies of rows, so they go with the old table; references handed out
    // earlier dangle from here on.
    _availableDataByLevel.clear();
}

const std::vector<ConvertersScheme> &ConvertersData::GetAvailableDataByLevel(int32_t level) {
    auto found = _availableDataByLevel.find(level);
    if (found != _availableDataByLevel.end())
        return found->second;
    // Indexing inserts an empty list first, so a level without rows is cached too. Map nodes do
    // not move, so lists returned for other levels stay valid.
    std::vector<ConvertersScheme> &rows = _availableDataByLevel[level];
    for (const ConvertersScheme &row : ConvertersTableData) {
        if (row.CurrencyReqLv == level)
            rows.push_back(row);
    }
    return rows;
}

void ConvertersData::ImportDataComplete() {
    ApplyData();
    ConfigExport::GetExportData(ConvertersTableData, GameConfig::PathJsonConvertersData, true);
    engine::Log::Info("ConvertersData", "Import ConvertersData data complete, save to json");
}

} // namespace game
