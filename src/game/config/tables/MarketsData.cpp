/*
 * Turns flat market rows into level objects, each with the resources that its four currency
 * columns yield. ApplyData filters the rows, parses each one that is left and raises the
 * generation; GetDataByLevel then searches the built levels and not the rows. Currencies and
 * prices are resolved through a config while the levels are built, so it must be reachable and
 * able to resolve them before ApplyData runs. An import applies first and exports second, so the
 * JSON holds the filtered rows.
 */
#include "game/config/tables/MarketsData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace game {

const quorvel::FieldTable<MarketScheme> &MarketScheme::Fields() {
    using S = MarketScheme;
    static const auto table = quorvel::FieldTable<S>("MarketScheme")
                                  .Text("BuildingID", &S::BuildingID)
                                  .Int("BuildLV", &S::BuildLV)
                                  .Text("Currency1", &S::Currency1)
                                  .Int("MaxCapacity1", &S::MaxCapacity1)
                                  .Int("MinOrder1", &S::MinOrder1)
                                  .Int("MaxOrder1", &S::MaxOrder1)
                                  .Text("PayCurrency1", &S::PayCurrency1)
                                  .Int("PayCurrencyAmount1", &S::PayCurrencyAmount1)
                                  .Text("Currency2", &S::Currency2)
                                  .Int("MaxCapacity2", &S::MaxCapacity2)
                                  .Int("MinOrder2", &S::MinOrder2)
                                  .Int("MaxOrder2", &S::MaxOrder2)
                                  .Text("PayCurrency2", &S::PayCurrency2)
                                  .Int("PayCurrencyAmount2", &S::PayCurrencyAmount2)
                                  .Text("Currency3", &S::Currency3)
                                  .Int("MaxCapacity3", &S::MaxCapacity3)
                                  .Int("MinOrder3", &S::MinOrder3)
                                  .Int("MaxOrder3", &S::MaxOrder3)
                                  .Text("PayCurrency3", &S::PayCurrency3)
                                  .Int("PayCurrencyAmount3", &S::PayCurrencyAmount3)
                                  .Text("Currency4", &S::Currency4)
                                  .Int("MaxCapacity4", &S::MaxCapacity4)
                                  .Int("MinOrder4", &S::MinOrder4)
                                  .Int("MaxOrder4", &S::MaxOrder4)
                                  .Text("PayCurrency4", &S::PayCurrency4)
                                  .Int("PayCurrencyAmount4", &S::PayCurrencyAmount4)
                                  .Int("ServiceSpeedPlayer", &S::ServiceSpeedPlayer)
                                  .Int("ServiceSpeedBot", &S::ServiceSpeedBot)
                                  .Int("MaxQueue", &S::MaxQueue);
    return table;
}

std::vector<const quorvel::RowListField *> MarketsData::RowLists() const {
    static const quorvel::RowList<MarketsData, MarketScheme> rows(
        "MarketsTableData", "0", &MarketsData::MarketsTableData, MarketScheme::Fields());
    return {&rows};
}

GameConfig *MarketsData::Config() const {
    // A bound config wins over the global one. The fallback is asked for at each call and not
    // stored, so a later BindConfig still takes effect.
    return _config != nullptr ? _config : GameConfigHelper::GameConfig();
}

void MarketsData::ApplyData() {
    // Filtering comes first so that levels and rows line up: afterwards level i is built from row
    // i.
    ClearEmptyData();
    _tradeTentLevelData.clear();
    // One allocation covers all the rows, so levels already built are not moved while later ones
    // are added.
    _tradeTentLevelData.reserve(MarketsTableData.size());
    for (const MarketScheme &scheme : MarketsTableData) {
        TradeTentLevelData &level = _tradeTentLevelData.emplace_back();
        // A row with no column that resolves still gets a level, built from an empty resource
        // list.
        level.ApplyScheme(scheme, TryParseResourceLevelData(scheme));
    }
    // Raised last, when the new list is complete. The unsigned counter can wrap, so holders should
    // compare for a difference and not for a greater value.
    ++_generation;
}

void MarketsData::ClearEmptyData() {
    std::erase_if(MarketsTableData, [](const MarketScheme &row) { return row.BuildingID.empty(); });
}

std::vector<TradeTentResourceLevelData> MarketsData::TryParseResourceLevelData(const MarketScheme &s) {
    std::vector<TradeTentResourceLevelData> data;
    // The results are ignored on purpose: a column that fails adds nothing and the next one is
    // still tried. The last argument is the column's number counted from 0. If only columns 1 and
    // 3 resolve, the list has two entries with groups 0 and 2, so a position in the list is not
    // the group.
    TryDeserializeAndAdd(s.Currency1, s.PayCurrency1, s.PayCurrencyAmount1, s.MaxCapacity1, {s.MinOrder1, s.MaxOrder1},
                         data, 0);
    TryDeserializeAndAdd(s.Currency2, s.PayCurrency2, s.PayCurrencyAmount2, s.MaxCapacity2, {s.MinOrder2, s.MaxOrder2},
                         data, 1);
    TryDeserializeAndAdd(s.Currency3, s.PayCurrency3, s.PayCurrencyAmount3, s.MaxCapacity3, {s.MinOrder3, s.MaxOrder3},
                         data, 2);
    TryDeserializeAndAdd(s.Currency4, s.PayCurrency4, s.PayCurrencyAmount4, s.MaxCapacity4, {s.MinOrder4, s.MaxOrder4},
                         data, 3);
    return data;
}

bool MarketsData::TryDeserializeAndAdd(const std::string &currencyId, const std::string &currencyAmountId,
                                       int32_t currencyAmountValue, int32_t maxCapacity, glm::ivec2 minMaxOrder,
                                       std::vector<TradeTentResourceLevelData> &data, int32_t currencyGroup) {
    // An empty column is the common case: no look-up, no message.
    GameConfig *config = currencyId.empty() ? nullptr : Config();
    // Null stands for a blank column as well as for no config at all; both add nothing.
    if (config == nullptr)
        return false;
    const CurrencyData *currency = config->GetCurrencyData(currencyId);
    // An unknown currency, a blank pay currency or a price of 0 or less drops the column before a
    // price is made. Capacity and order range are not checked here and are passed on as they
    // stand.
    if (currency == nullptr || currencyAmountId.empty() || currencyAmountValue <= 0)
        return false;
    CurrencyAmountPtr price = config->DeserializeCurrencyAmount(currencyAmountId, currencyAmountValue);
    if (price == nullptr)
        return false;
    // The entry is appended only after the checks have passed, so a refused column leaves the list
    // untouched. The price is moved into it and must not be used afterwards.
    data.emplace_back().ApplyData(currency, std::move(price), maxCapacity, minMaxOrder, currencyGroup);
    return true;
}

const TradeTentLevelData *MarketsData::GetDataByLevel(const std::string &buildingDataId, int32_t level) const {
    // Levels count from 1 for callers; an entry with a lower number stays in the list but is not
    // returned here.
    if (level <= 0)
        return nullptr;
    // The integer compare runs first and spares most string compares. A later entry with the same
    // building and level is hidden by the earlier one.
    auto found = std::find_if(_tradeTentLevelData.begin(), _tradeTentLevelData.end(), [&](const auto &row) {
        return row.buildingLevel == level && row.buildingID == buildingDataId;
    });
    // The pointer leads into the level list, so the next ApplyData ends its life, even if the rows
    // are the same.
    return found != _tradeTentLevelData.end() ? &*found : nullptr;
}

void MarketsData::ImportDataComplete() {
    ApplyData();
    ConfigExport::GetExportData(MarketsTableData, GameConfig::PathJsonMarketsData, true);
    engine::Log::Info("MarketsData", "Import Market data complete, save to json");
}

} // namespace game
