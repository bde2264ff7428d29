#pragma once
// The market table: one row per trade tent building and level. The rows
// turned into market levels, and their lookups, belong to the trade tents.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct MarketScheme {
    std::string BuildingID;
    int32_t BuildLV = 0;
    std::string Currency1;
    int32_t MaxCapacity1 = 0;
    int32_t MinOrder1 = 0;
    int32_t MaxOrder1 = 0;
    std::string PayCurrency1;
    int32_t PayCurrencyAmount1 = 0;
    std::string Currency2;
    int32_t MaxCapacity2 = 0;
    int32_t MinOrder2 = 0;
    int32_t MaxOrder2 = 0;
    std::string PayCurrency2;
    int32_t PayCurrencyAmount2 = 0;
    std::string Currency3;
    int32_t MaxCapacity3 = 0;
    int32_t MinOrder3 = 0;
    int32_t MaxOrder3 = 0;
    std::string PayCurrency3;
    int32_t PayCurrencyAmount3 = 0;
    std::string Currency4;
    int32_t MaxCapacity4 = 0;
    int32_t MinOrder4 = 0;
    int32_t MaxOrder4 = 0;
    std::string PayCurrency4;
    int32_t PayCurrencyAmount4 = 0;
    int32_t ServiceSpeedPlayer = 0;
    int32_t ServiceSpeedBot = 0;
    int32_t MaxQueue = 0;

    static const quorvel::FieldTable<MarketScheme> &Fields();
};

class MarketsData : public quorvel::DataContainerBase {
public:
    std::vector<MarketScheme> MarketsTableData;

    // Rebuilds the market levels from the rows; the trade tents' owner
    // fills it in, until then it does nothing.
    virtual void ApplyData() {}

    std::vector<const quorvel::RowListField *> RowLists() const override;
};

} // namespace game
