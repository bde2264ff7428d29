/*
 * Makes the bare item first, adds a model only if the currency has one and the item has a view,
 * and sets the item's data last. Trouble with the model is logged and still yields an item.
 */
#include "game/config/currencies/LootAnimationFactory.h"

#include "game/config/currencies/CurrencyData.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace game {

LootAnimationFactory::LootAnimationFactory(LootAnimation::Factory &factory) : _factory(factory) {}

LootAnimation *LootAnimationFactory::Create(const CurrencyData &currency) {
    LootAnimation *item = _factory.Create();
    if (item == nullptr)
        return nullptr;
    engine::SceneObject *model = nullptr;
    if (currency.Model3d() == nullptr) {
        engine::Log::ErrorF("LootAnimationFactory", "currency {0} has no model", currency.Id());
    } else if (item->View() == nullptr) {
        engine::Log::ErrorF("LootAnimationFactory", "the loot item has no view for the model of {0}", currency.Id());
    } else {
        model = _factory.Scenes().Instantiate(*currency.Model3d(), item->View());
    }
    // Reached with or without a model, so an item whose model is null still gets its loot data.
    item->SetData(currency.GetLootData(), model);
    return item;
}

} // namespace game
