#pragma once
// The step kinds about the economy and the zones: hold or gain a currency,
// sell at the market, take a collectable, pay into a trade tent, stand in a
// zone, upgrade a character.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/guidance/tutorial/TsIndicatorStep.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class CollectedResource;
class ICharactersController;
class ICurrencyController;
class ITradeTentAddedReactiveSystem;
class IUiItemSellViewPresenter;
class IUpgradeSequenceController;
class OcTradeTent;
class TriggerZone;

// Completes once the player holds the amount (bank and the leader's stack),
// or with countOnPickup once the gains since the first activation reach it.
class TsCheckCurrency final : public TsIndicatorStep {
public:
    void BindCurrencies(const ICurrencyController &currencyController) override;
    void Construct(ITargetIndicatorsController &targetIndicatorsController, ICurrencyController &currencyController,
                   ICharactersController &charactersController);

    CurrencyAmountPtr currency;
    engine::ObjectRef<engine::SceneObject> targetIndication; // optional
    bool countOnPickup = false;

protected:
    void ActivateStep() override;

private:
    bool HasAmount() const;
    void OnGain(const CurrencyAmountPtr &amount);

    int32_t _accumulatedAmount = 0; // kept across activations
    ICurrencyController *_currencyController = nullptr;
    ICharactersController *_charactersController = nullptr;
};

// Completes once the amounts of the currency sold at the market reach it.
class TsCheckMarketSell final : public TsIndicatorStep {
public:
    void BindCurrencies(const ICurrencyController &currencyController) override;
    void Construct(ITargetIndicatorsController &targetIndicatorsController,
                   IUiItemSellViewPresenter &uiItemSellViewPresenter);

    CurrencyAmountPtr currency;
    engine::ObjectRef<engine::Transform> targetForIndicator;

protected:
    void ActivateStep() override;

private:
    int32_t _accumulated = 0; // kept across activations
    IUiItemSellViewPresenter *_uiItemSellViewPresenter = nullptr;
};

// Completes when the collectable is collected.
class TsTakeCollectedResource final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController);

    engine::ObjectRef<CollectedResource> collectedResource;

protected:
    void ActivateStep() override;
};

// Completes once the pieces of the currency delivered into the tent reach the amount.
class TsTradeTentSpendCurrency final : public TsIndicatorStep {
public:
    void BindCurrencies(const ICurrencyController &currencyController) override;
    void Construct(ITargetIndicatorsController &targetIndicatorsController,
                   ITradeTentAddedReactiveSystem &tradeTentAddedReactiveSystem);

    engine::ObjectRef<OcTradeTent> tradeTent;
    CurrencyAmountPtr currency;
    engine::ObjectRef<engine::SceneObject> targetIndication; // optional

protected:
    void ActivateStep() override;

private:
    int32_t _spendCurrencyAmount = 0;
    ITradeTentAddedReactiveSystem *_tradeTentAddedReactiveSystem = nullptr;
};

// Completes when the leader activates the zone.
class TsTriggerZoneActivate final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController);

    engine::ObjectRef<TriggerZone> triggerZone;

protected:
    void ActivateStep() override;
};

// Completes on the next character upgrade, or at once after an earlier one.
class TsUnitUpgrade final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController,
                   IUpgradeSequenceController &upgradeSequenceController);

    engine::ObjectRef<engine::Transform> targetForIndicator;
    bool shouldCheckOnActivate = false;

protected:
    void ActivateStep() override;

private:
    IUpgradeSequenceController *_upgradeSequenceController = nullptr;
};

} // namespace game
