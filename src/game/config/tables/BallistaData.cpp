/*
 * Holds the ballista rows and finds the one for a level. Fields() binds the column names to
 * members, RowLists() hands that binding on together with the table, and a finished import writes
 * the rows out again. No column stores the level: it is the row's position, so reordering the rows
 * changes what each level means.
 */
#include "game/config/tables/BallistaData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace game {

const quorvel::FieldTable<BallistaScheme> &BallistaScheme::Fields() {
    using S = BallistaScheme;
    static const auto table = quorvel::FieldTable<S>("BallistaScheme")
                                  .Int("BallistaReqXP", &S::BallistaReqXP)
                                  .Int("BallistaXPAdd", &S::BallistaXPAdd)
                                  .Int("BallistaAttackValue", &S::BallistaAttackValue)
                                  .Int("BallistaShotsNum", &S::BallistaShotsNum)
                                  .Int("BulletsCount", &S::BulletsCount)
                                  .Int("Scatter", &S::Scatter)
                                  .Float("SplashRange", &S::SplashRange)
                                  .Text("BallistaAttackType", &S::BallistaAttackType)
                                  .Text("BallistaSkin", &S::BallistaSkin);
    return table;
}

std::vector<const quorvel::RowListField *> BallistaData::RowLists() const {
    // Static, so the returned pointer outlives the call.
    static const quorvel::RowList<BallistaData, BallistaScheme> rows(
        "BallistaTableData", "0", &BallistaData::BallistaTableData, BallistaScheme::Fields());
    return {&rows};
}

const BallistaScheme *BallistaData::GetDataByLevel(int32_t level) const {
    if (BallistaTableData.empty()) {
        engine::Log::Error("BallistaData",
                           engine::Log::Format("GetDataByLevel error empty table for level = {0}", level));
        return nullptr;
    }
    const int64_t count = static_cast<int64_t>(BallistaTableData.size());
    // With 5 rows, level 3 gives index 2, level 0 gives 0 and level 9 gives 4. The empty check
    // must come first, because clamp needs a count of at least 1.
    const int64_t position = std::clamp<int64_t>(level, 1, count) - 1;
    // This points into the table itself, so it goes stale when the rows are replaced.
    return &BallistaTableData[static_cast<size_t>(position)];
}

void BallistaData::ExportToJson() {
    ConfigExport::GetExportData(BallistaTableData, GameConfig::PathJsonBallistaData, true);
    engine::Log::Info("BallistaData", "Import BallistaData data complete, save to json");
}

} // namespace game
