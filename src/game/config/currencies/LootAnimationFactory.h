#pragma once
// The level's maker of loot items: a new item from the loot-item template
// with the currency's model under its `view`.

#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/currencies/LootAnimation.h"

namespace game {

class LootAnimationFactory final : public ILootAnimationFactory {
public:
    explicit LootAnimationFactory(LootAnimation::Factory &factory);

    // Not pooled; null (logged) when no item could be made. A currency
    // without a model gives an item with an empty view.
    LootAnimation *Create(const CurrencyData &currency) override;

private:
    LootAnimation::Factory &_factory;
};

} // namespace game
