#pragma once
// The market table: one row per trade tent building and level, and the
// market levels built from the rows, which the trade tents look up.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"
#include "game/economy/trade/TradeTentLevelData.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class GameConfig;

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

    // Where currencies are resolved; the settings hub binds itself.
    void BindConfig(GameConfig &config) { _config = &config; }

    // Drops the rows without a building id (from the list itself), then
    // rebuilds the market levels from the rest, in table order.
    virtual void ApplyData();
    // The first level of that building and level (ordinal compare); null at
    // level 0 or below and when there is none.
    const TradeTentLevelData *GetDataByLevel(const std::string &buildingDataId, int32_t level) const;
    const std::vector<TradeTentLevelData> &TradeTentLevels() const { return _tradeTentLevelData; }
    // Raised by every rebuild, so holders of levels know theirs are gone.
    uint32_t Generation() const { return _generation; }

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;

    // Steps of ApplyData.
    void ClearEmptyData();
    // The resources of columns 1 to 4 that resolve, in column order.
    std::vector<TradeTentResourceLevelData> TryParseResourceLevelData(const MarketScheme &scheme);
    // Appends the column's resource when its currency and its price resolve.
    bool TryDeserializeAndAdd(const std::string &currencyId, const std::string &currencyAmountId,
                              int32_t currencyAmountValue, int32_t maxCapacity, glm::ivec2 minMaxOrder,
                              std::vector<TradeTentResourceLevelData> &data, int32_t currencyGroup);

private:
    GameConfig *Config() const;

    std::vector<TradeTentLevelData> _tradeTentLevelData;
    GameConfig *_config = nullptr;
    uint32_t _generation = 0;
};

} // namespace game
