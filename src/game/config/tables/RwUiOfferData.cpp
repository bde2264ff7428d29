/*
 * Looks up rewarded-offer rows and ties the table to import and export. The index and level
 * lookups fall back to another row, so they give null only for an empty table, while the currency
 * lookups need an exact match and log a miss. Returned rows point into RwUiOfferTableData, so a
 * change to that vector can leave them dangling.
 */
#include "game/config/tables/RwUiOfferData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char *kOwner = "RwUiOfferData";

} // namespace

std::string RwUiOfferScheme::ToString() const {
    return "Currency: " + Currency + ", Amount: " + std::to_string(Amount) + ", Caption: " + Caption +
           ", LevelNum: " + std::to_string(LevelNum);
}

const RwUiOfferScheme *RwUiOfferData::GetDataByIndex(int32_t index) const {
    if (RwUiOfferTableData.empty())
        return nullptr;
    // With 3 rows, index 7 becomes 2 and index -1 becomes 0. The empty check above must stay:
    // clamping with an upper bound of -1 is undefined.
    const int32_t clamped = std::clamp(index, 0, DataItemsCount() - 1);
    return &RwUiOfferTableData[static_cast<size_t>(clamped)];
}

const RwUiOfferScheme *RwUiOfferData::GetDataByLevel(int32_t level) const {
    for (const RwUiOfferScheme &row : RwUiOfferTableData)
        if (row.LevelNum == level)
            return &row;
    // The last row stands in whatever its own level is: with rows for levels 1, 2 and 3, level 9
    // gets the row for 3, and so does level 0.
    return RwUiOfferTableData.empty() ? nullptr : &RwUiOfferTableData.back();
}

const RwUiOfferScheme *RwUiOfferData::GetDataBySrCurrency(const std::string &currencyId) const {
    // The comparison is case-sensitive, and of two rows with the same currency the earlier one
    // wins.
    for (const RwUiOfferScheme &row : RwUiOfferTableData)
        if (row.SRCurrency == currencyId)
            return &row;
    engine::Log::Error("", "RwUiOfferData GetDataBySrCurrency error currencyId " + currencyId + " not found in data");
    return nullptr;
}

float RwUiOfferData::GetDefaultCurrencyAmountForSmartMode(const std::string &currencyId) const {
    for (const RwUiOfferScheme &row : RwUiOfferTableData)
        if (row.SRCurrency == currencyId)
            return row.SRValue;
    engine::Log::Error("", "RwUiOfferData GetDefaultCurrencyAmountForSmartMode error currencyId " + currencyId +
                               " not found in data");
    // A caller can't tell this from a row whose SRValue is 0; only the log shows the difference.
    return 0.0f;
}

const quorvel::FieldTable<RwUiOfferScheme> &RwUiOfferScheme::Fields() {
    using S = RwUiOfferScheme;
    // The quoted names are the keys that row data is matched by, so renaming one breaks existing
    // files even if the member keeps its name.
    static const auto table = quorvel::FieldTable<S>("RwUiOfferScheme")
                                  .Text("Currency", &S::Currency)
                                  .Int("Amount", &S::Amount)
                                  .Text("Icon", &S::Icon)
                                  .Text("Caption", &S::Caption)
                                  .Int("LevelNum", &S::LevelNum)
                                  .Float("LevelRewardMultCoins", &S::LevelRewardMultCoins)
                                  .Float("LevelRewardMultRes", &S::LevelRewardMultRes)
                                  .Float("LevelRewardMultStatic", &S::LevelRewardMultStatic)
                                  .Text("SRCurrency", &S::SRCurrency)
                                  .Float("SRValue", &S::SRValue)
                                  .Text("SRIcon", &S::SRIcon)
                                  .Text("SRCaption", &S::SRCaption)
                                  .Text("SRMult", &S::SRMult);
    return table;
}

std::vector<const quorvel::RowListField *> RwUiOfferData::RowLists() const {
    // Shared by all instances: it holds a pointer to the member, not to one table's rows.
    static const quorvel::RowList<RwUiOfferData, RwUiOfferScheme> rows(
        "RwUiOfferTableData", "0", &RwUiOfferData::RwUiOfferTableData, RwUiOfferScheme::Fields());
    return {&rows};
}

void RwUiOfferData::ImportDataComplete() {
    ConfigExport::GetExportData(RwUiOfferTableData, GameConfig::PathJsonRwUiOfferData, true);
    engine::Log::Info(kOwner, "Import RwUiOfferData data complete, save to json");
}

} // namespace game
