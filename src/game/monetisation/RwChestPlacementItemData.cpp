/*
 * Resolves a chest's reward when it is constructed and pays it out on request. Construct stores
 * the controllers and lets BindReward swap an id-only reward for one carrying the currency's
 * definition. CreateLoot then either sends the amount towards the leader or drops it, depending on
 * dropOnTheGround, and does nothing before Construct has supplied the currency controller.
 */
#include "game/monetisation/RwChestPlacementItemData.h"

#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace game {

namespace {

constexpr float kLootSpread = 0.3f;

} // namespace

void RwChestPlacementItemData::RegisterType(engine::TypeRegistry &registry) {
    using D = RwChestPlacementItemData;
    registry.Type<D>("RwChestPlacementItemData")
        .Base<CollectedResource>()
        .Field("caption", &D::caption)
        .Field("icon", &D::icon)
        .Field("lootSpawnOffset", &D::lootSpawnOffset);
    engine::Injectors::Shared().Register<D>();
}

void RwChestPlacementItemData::Construct(ICurrencyController &currencyController,
                                         ICharactersController &charactersController) {
    _currencyController = &currencyController;
    _charactersController = &charactersController;
    BindReward();
}

// Content names the reward's currency by id; the level's currencies give it its definition.
void RwChestPlacementItemData::BindReward() {
    // Nothing to do without a reward, with one already bound, or with one that names no currency.
    if (collectedCurrency == nullptr || collectedCurrency->IsValid() || collectedCurrency->Id().empty())
        return;
    const CurrencyData *currency = _currencyController->GetCurrencyDataById(collectedCurrency->Id());
    if (currency == nullptr) {
        engine::Log::ErrorF("RwChestPlacementItemData", "\"{0}\": no currency \"{1}\"", GameObject().Name(),
                            collectedCurrency->Id());
        return;
    }
    // A new object replaces the old one, keeping its amount, so anyone still holding the earlier
    // pointer sees no change.
    collectedCurrency = std::make_shared<CurrencyAmount>(currency, collectedCurrency->Amount());
}

glm::vec3 RwChestPlacementItemData::LootPosition() const {
    // The spread only adds to x and z: with the default offset a chest at (2, 0, 5) gives x from 2
    // to 2.3, y 1 and z from 5 to 5.3. Each call draws afresh.
    return GetTransform().Position() + lootSpawnOffset +
           glm::vec3(engine::Random::Range(0.0f, kLootSpread), 0.0f, engine::Random::Range(0.0f, kLootSpread));
}

void RwChestPlacementItemData::CreateLoot(const CurrencyAmountPtr &currency, std::function<void()> complete) {
    if (_currencyController == nullptr || currency == nullptr)
        return;
    const glm::vec3 position = LootPosition();
    if (!dropOnTheGround) {
        // Copied to a local so that the callback captures the controller and not this chest, which
        // may be gone by the time the loot arrives.
        ICurrencyController *currencies = _currencyController;
        engine::Transform *leader =
            _charactersController != nullptr ? _charactersController->PlayerMainTransform() : nullptr;
        currencies->PlayerMainAddCurrency(currency, position, leader,
                                          [currencies, currency, complete = std::move(complete)] {
                                              currencies->AddCurrency(currency, true, false, false);
                                              if (complete)
                                                  complete();
                                          });
        return;
    }
    // A reward whose currency was never resolved has no definition to ask, so it is dropped
    // without stacking.
    const bool shouldStack = currency->Currency() != nullptr && currency->Currency()->ShouldPlayerStack();
    _currencyController->DropLootInGround(currency, LootPosition(), shouldStack, maxInDrop);
    if (complete)
        complete();
}

} // namespace game
