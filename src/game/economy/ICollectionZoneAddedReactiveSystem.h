#pragma once
// Placeholder: what the buildings service asks of the collection-zone
// system. Its owner fills it in.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/SavedCollections.h"

namespace game {

class GameEntity;

class ICollectionZoneAddedReactiveSystem {
public:
    virtual ~ICollectionZoneAddedReactiveSystem() = default;

    // Restores the building's saved pile, in pile order.
    virtual void SetCollectionStockZoneData(GameEntity &entity, const SavedList<CurrencyAmountPtr> &stock) = 0;
};

} // namespace game
