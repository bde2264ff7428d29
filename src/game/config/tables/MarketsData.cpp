#include "game/config/tables/MarketsData.h"

#include "game/config/quorvel/RowList.h"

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

} // namespace game
