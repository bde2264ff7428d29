#pragma once
// Makes a loot piece for a currency, for pieces that stay in the world.

namespace game {

class CurrencyData;
class LootAnimation;

class ILootAnimationFactory {
public:
    virtual ~ILootAnimationFactory() = default;

    // A new piece carrying the currency's model; not pooled.
    virtual LootAnimation *Create(const CurrencyData &currency) = 0;
};

} // namespace game
