/*
 * Fills the plain fields of a market level from one table row and answers capacity lookups by
 * currency id. The row's values replace the defaults as they come, with no range check here.
 */
#include "game/economy/trade/TradeTentLevelData.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/MarketsData.h"

namespace game {

void TradeTentResourceLevelData::ApplyData(const CurrencyData *currencyData, CurrencyAmountPtr amount, int32_t capacity,
                                           glm::ivec2 orderBounds, int32_t group) {
    currency = currencyData;
    currencyAmount = std::move(amount);
    maxCapacity = capacity;
    minMaxOrder = orderBounds;
    currencyGroup = group;
}

const std::string &TradeTentResourceLevelData::CurrencyId() const {
    static const std::string kNone;
    // The empty id is a static because the method returns a reference; a local string would be
    // gone after the return.
    return currency != nullptr ? currency->Id() : kNone;
}

void TradeTentLevelData::ApplyScheme(const MarketScheme &scheme, std::vector<TradeTentResourceLevelData> resources) {
    buildingID = scheme.BuildingID;
    buildingLevel = scheme.BuildLV;
    serviceSpeedPlayer = static_cast<float>(scheme.ServiceSpeedPlayer);
    serviceSpeedBot = static_cast<float>(scheme.ServiceSpeedBot);
    maximumQueueSize = scheme.MaxQueue;
    resourceLevelData = std::move(resources);
}

int32_t TradeTentLevelData::GetMaxCapacity(const CurrencyData &wanted) const {
    for (const TradeTentResourceLevelData &resource : resourceLevelData) {
        // Ids are compared, not pointers, so a different CurrencyData object with the same id
        // still matches. Entries without a currency are skipped.
        if (resource.currency != nullptr && resource.currency->Id() == wanted.Id())
            return resource.maxCapacity;
    }
    return 0;
}

} // namespace game
