#pragma once
// One level of a trade tent as the market table gives it: what the tent
// sells at that level (capacity, order bounds, price, display pile per
// resource), how fast customers are served and how long the queues grow.

#include "game/config/currencies/CurrencyAmount.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class CurrencyData;
struct MarketScheme;

// One sold resource of a market level.
class TradeTentResourceLevelData {
public:
    void ApplyData(const CurrencyData *currency, CurrencyAmountPtr currencyAmount, int32_t maxCapacity,
                   glm::ivec2 minMaxOrder, int32_t currencyGroup);

    const CurrencyData *Currency() const { return currency; }
    int32_t MaxCapacity() const { return maxCapacity; }
    // x: the least a customer orders, y: the bound an order stays below.
    glm::ivec2 MinMaxOrder() const { return minMaxOrder; }
    // The pay currency and the price of one unit.
    const CurrencyAmountPtr &CurrencyAmount() const { return currencyAmount; }
    // The table column less one: the index of the tent's display pile.
    int32_t CurrencyGroup() const { return currencyGroup; }
    // The sold currency's id, "" without one.
    const std::string &CurrencyId() const;

    const CurrencyData *currency = nullptr;
    int32_t maxCapacity = 0;
    glm::ivec2 minMaxOrder{0, 0};
    CurrencyAmountPtr currencyAmount;
    int32_t currencyGroup = 0;
};

// One market level; the defaults hold only until a row is applied.
class TradeTentLevelData {
public:
    // Copies the row's fields (a zero included) and keeps the resources.
    void ApplyScheme(const MarketScheme &scheme, std::vector<TradeTentResourceLevelData> resources);
    // The capacity of the first resource of that currency, 0 when none.
    int32_t GetMaxCapacity(const CurrencyData &currency) const;

    const std::string &BuildingID() const { return buildingID; }
    int32_t BuildingLevel() const { return buildingLevel; }
    const std::vector<TradeTentResourceLevelData> &ResourceLevelData() const { return resourceLevelData; }
    float ServiceSpeedPlayer() const { return serviceSpeedPlayer; }
    float ServiceSpeedBot() const { return serviceSpeedBot; }
    int32_t MaximumQueueSize() const { return maximumQueueSize; }

    std::string buildingID;
    int32_t buildingLevel = 0;
    std::vector<TradeTentResourceLevelData> resourceLevelData;
    float serviceSpeedPlayer = 1.0f; // seconds per customer while the leader serves
    float serviceSpeedBot = 1.0f;    // seconds per customer while a seller bot serves
    int32_t maximumQueueSize = 5;
};

} // namespace game
