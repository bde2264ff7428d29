#pragma once
// What the buildings service asks of the collection-zone system while it
// restores a level.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/SavedCollections.h"

namespace game {

class GameEntity;

class ICollectionZoneAddedReactiveSystem {
public:
    virtual ~ICollectionZoneAddedReactiveSystem() = default;

    // Rebuilds the building's pile from its saved list, in pile order; the
    // list's contents become fresh amounts of known currencies.
    virtual void SetCollectionStockZoneData(GameEntity &entity, const SavedList<CurrencyAmountPtr> &stock) = 0;
};

} // namespace game
