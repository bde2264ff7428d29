/*
 * Describes the chest rows to the shared import and JSON code, which works through field tables
 * instead of knowing the struct. RowLists pairs the row vector with its fields, and
 * ImportDataComplete exports the filled rows.
 */
#include "game/config/tables/RwChestsData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<RwChestScheme> &RwChestScheme::Fields() {
    using S = RwChestScheme;
    // Built once, on the first call; the reference returned stays valid for later callers.
    static const auto table = quorvel::FieldTable<S>("RwChestScheme")
                                  .Text("RWChestID", &S::RWChestID)
                                  .Text("Currency", &S::Currency)
                                  .Int("Amount", &S::Amount)
                                  .Text("Model", &S::Model)
                                  .Text("Icon", &S::Icon)
                                  .Text("Caption", &S::Caption)
                                  .Bool("DropOnTheGround", &S::DropOnTheGround);
    return table;
}

std::vector<const quorvel::RowListField *> RwChestsData::RowLists() const {
    // Static because the caller receives a pointer to it, which must outlive this call.
    static const quorvel::RowList<RwChestsData, RwChestScheme> rows(
        "RwChestsTableData", "0", &RwChestsData::RwChestsTableData, RwChestScheme::Fields());
    return {&rows};
}

void RwChestsData::ImportDataComplete() {
    // Exports the rows as they stand, so the table must be filled before this runs.
    ConfigExport::GetExportData(RwChestsTableData, GameConfig::PathJsonRwChestData, true);
    engine::Log::Info("RwChestsData", "Import RwChestsData data complete, save to json");
}

} // namespace game
