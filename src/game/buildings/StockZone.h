#pragma once
// A zone of a building where loot lies piled up. Only what the currency
// service reads exists so far.

#include <string>

namespace game {

class StockFormation;

class StockZone {
public:
    // Guid of the owning building: the key of its saved piles.
    std::string GuidBuildingOwner;
    // Its slot layout; none for a zone without slots.
    StockFormation *stockFormation = nullptr;
};

} // namespace game
