/*
 * Derives a stock zone's capacity from the number of slots in its formation.
 */
#include "game/buildings/zones/StockZone.h"

#include "game/battle/formations/StockFormation.h"

namespace game {

int32_t StockZone::GetMaxFormationCapacity() const {
    const StockFormation *formation = stockFormation.Get();
    return formation != nullptr ? formation->SlotCount() : 0;
}

} // namespace game
