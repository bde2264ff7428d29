#pragma once
// Placeholder: the reactive system of collection (stock) zones. Its owner replaces it.

#include "game/economy/production/ICollectionZoneAddedReactiveSystem.h"

#include "engine/ecs/Systems.h"

namespace game {

class CollectionZoneAddedReactiveSystem final : public engine::IReactiveSystem,
                                                public ICollectionZoneAddedReactiveSystem {
public:
    void SetCollectionStockZoneData(GameEntity &, const SavedList<CurrencyAmountPtr> &) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
};

} // namespace game
