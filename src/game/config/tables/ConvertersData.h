#pragma once
// The converters table: what a disposal building takes and pays at each of
// its levels.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

struct ConvertersScheme {
    std::string ResourceDisposeCur;
    int32_t CurrencyReqLv = 0; // the exact level the row is offered at
    int32_t CurrencyExchangePrice = 0;
    std::string CurrencyExchange;

    static const quorvel::FieldTable<ConvertersScheme> &Fields();
};

class ConvertersData : public quorvel::DataContainerBase {
public:
    std::vector<ConvertersScheme> ConvertersTableData;

    // Drops rows without a taken currency and every list made by level.
    void ApplyData();
    // The rows of exactly that level, in table order; the same list object
    // on every later call until ApplyData (an empty one for a level without rows).
    const std::vector<ConvertersScheme> &GetAvailableDataByLevel(int32_t level);

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;

private:
    std::map<int32_t, std::vector<ConvertersScheme>> _availableDataByLevel;
};

} // namespace game
