/*
 * These steps watch money, goods, zones and upgrades, and complete when an amount is reached or an
 * event arrives. Currencies may start out known only by id, so BindCurrencies swaps in full data
 * before the amounts are used. Activation then places a marker where a target is set and
 * subscribes through Disposable(). The amount steps filter events by currency id and either add up
 * what passes or read the player's total again.
 */
#include "game/guidance/tutorial/TsEconomySteps.h"

#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/screens/IUiItemSellViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

bool IsValid(const CurrencyAmountPtr &amount) {
    return amount != nullptr && amount->IsValid();
}

// Ids are compared, not objects, so amounts built separately still match. A null amount never
// matches, which lets callers use the amount freely after a true result.
bool IsSameCurrency(const CurrencyAmountPtr &amount, const CurrencyAmount &wanted) {
    return amount != nullptr && amount->Id() == wanted.Id();
}

// The pointer is replaced by a new amount and the old object is left untouched, so other holders
// of it see no change. An unknown id leaves the amount invalid, for the later IsValid tests to
// find.
void BindById(CurrencyAmountPtr &amount, const ICurrencyController &currencyController) {
    if (amount == nullptr || amount->IsValid() || amount->Id().empty())
        return;
    if (const CurrencyData *currency = currencyController.GetCurrencyDataById(amount->Id()))
        amount = std::make_shared<CurrencyAmount>(currency, amount->Amount());
}

void LogMissingTarget(const TutorialStep &step) {
    engine::Log::Error("", "tutorial step " + step.Name() + " error : not set targetForIndicator : skip show");
}

void LogInvalidCurrency(const TutorialStep &step) {
    engine::Log::Error("", "tutorial step " + step.Name() + " error : currency is not valid");
}

} // namespace

void TsCheckCurrency::BindCurrencies(const ICurrencyController &currencyController) {
    BindById(currency, currencyController);
}

void TsCheckMarketSell::BindCurrencies(const ICurrencyController &currencyController) {
    BindById(currency, currencyController);
}

void TsTradeTentSpendCurrency::BindCurrencies(const ICurrencyController &currencyController) {
    BindById(currency, currencyController);
}

void TsCheckCurrency::Construct(ITargetIndicatorsController &targetIndicatorsController,
                                ICurrencyController &currencyController, ICharactersController &charactersController) {
    SetIndicators(targetIndicatorsController);
    _currencyController = &currencyController;
    _charactersController = &charactersController;
}

// Both places count together: 30 in the bank and 20 on the stack meet a goal of 50. The currency
// is used without a test, so this may only be called once ActivateStep has found it valid.
bool TsCheckCurrency::HasAmount() const {
    const int32_t held =
        _currencyController->GetAmount(currency->Id()) + _charactersController->GetStackAmount(*currency->Currency());
    return held >= currency->Amount();
}

void TsCheckCurrency::ActivateStep() {
    // An invalid currency stops the step here without completing it, and no handler that would use
    // the currency is subscribed.
    if (!IsValid(currency)) {
        engine::Log::Error("", Name() + " tutorial step error currency not valid");
        return;
    }
    // With countOnPickup, what the player already holds does not matter; only gains heard by the
    // handlers below count.
    if (!countOnPickup && HasAmount()) {
        Complete();
        return;
    }
    if (engine::SceneObject *target = targetIndication.Get())
        CreateIndicator(target->GetTransform());
    // A gain can reach the bank or the stack, so one handler serves both streams.
    auto gain = [this](const CurrencyAmountPtr &amount) { OnGain(amount); };
    Disposable().Add(_currencyController->OnCurrencyAdd().Subscribe(gain));
    Disposable().Add(_charactersController->OnStack().Subscribe(gain));
}

void TsCheckCurrency::OnGain(const CurrencyAmountPtr &amount) {
    if (!IsSameCurrency(amount, *currency))
        return;
    if (countOnPickup) {
        // With a goal of 50, gains of 20, 20 and 15 give 55 and complete the step on the third.
        _accumulatedAmount += amount->Amount();
        if (_accumulatedAmount >= currency->Amount())
            Complete();
        return;
    }
    // The gain only prompts a new look at the total, so currency spent in the meantime is already
    // taken off.
    if (HasAmount())
        Complete();
}

void TsCheckMarketSell::Construct(ITargetIndicatorsController &targetIndicatorsController,
                                  IUiItemSellViewPresenter &uiItemSellViewPresenter) {
    SetIndicators(targetIndicatorsController);
    _uiItemSellViewPresenter = &uiItemSellViewPresenter;
    // BindCurrencies has to run before this, or a currency known only by its id would be logged as
    // invalid.
    if (!IsValid(currency))
        LogInvalidCurrency(*this);
}

void TsCheckMarketSell::ActivateStep() {
    if (engine::Transform *target = targetForIndicator.Get())
        CreateIndicator(*target);
    else
        LogMissingTarget(*this);
    // This test guards the handler below, which uses the currency without checking it. Unlike the
    // step that checks held currency, this one completes when the currency is invalid.
    if (!IsValid(currency)) {
        LogInvalidCurrency(*this);
        Complete();
        return;
    }
    Disposable().Add(_uiItemSellViewPresenter->OnExchange().Subscribe([this](const CurrencyExchangeData &exchange) {
        if (!IsSameCurrency(exchange.SpendCurrency, *currency))
            return;
        // Only the side the player gives away is added up; what is received in exchange is
        // ignored. Sales of 3 and 4 meet a goal of 7.
        _accumulated += exchange.SpendCurrency->Amount();
        if (_accumulated >= currency->Amount())
            Complete();
    }));
}

void TsTakeCollectedResource::Construct(ITargetIndicatorsController &targetIndicatorsController) {
    SetIndicators(targetIndicatorsController);
}

void TsTakeCollectedResource::ActivateStep() {
    CollectedResource *resource = collectedResource.Get();
    // A collectable that is not there can send no collect event, so the step completes instead of
    // waiting.
    if (resource == nullptr) {
        engine::Log::Warning("", "problem in TakeCollectedResource collectedResource is null");
        Complete();
        return;
    }
    CreateIndicator(resource->GetTransform());
    Disposable().Add(resource->OnCollectComplete().Subscribe([this] { Complete(); }));
}

void TsTradeTentSpendCurrency::Construct(ITargetIndicatorsController &targetIndicatorsController,
                                         ITradeTentAddedReactiveSystem &tradeTentAddedReactiveSystem) {
    SetIndicators(targetIndicatorsController);
    _tradeTentAddedReactiveSystem = &tradeTentAddedReactiveSystem;
}

void TsTradeTentSpendCurrency::ActivateStep() {
    // The sum starts from zero at each activation, so deliveries from an earlier one do not count.
    _spendCurrencyAmount = 0;
    if (engine::SceneObject *target = targetIndication.Get())
        CreateIndicator(target->GetTransform());
    Disposable().Add(_tradeTentAddedReactiveSystem->OnSpendGradualResources().Subscribe(
        [this](const EventDataLootAnimationFlyComplete &delivered) {
            const LootAnimation *piece = delivered.LootAnimation.Get();
            const OcTradeTent *tent = tradeTent.Get();
            // The tent and the currency are tested on each delivery, because activation does not
            // check either of them.
            if (piece == nullptr || piece->GetCurrencyAmount() == nullptr || tent == nullptr || currency == nullptr)
                return;
            // The tent's entity is tested for null first; otherwise a delivery with an empty
            // entity would match a tent that has none.
            if (tent->Entity() == nullptr || delivered.Entity.Get() != tent->Entity())
                return;
            if (!IsSameCurrency(piece->GetCurrencyAmount(), *currency))
                return;
            // Pieces add up one by one: with a goal of 10, pieces of 4, 4 and 4 complete the step
            // at 12.
            _spendCurrencyAmount += piece->GetCurrencyAmount()->Amount();
            if (_spendCurrencyAmount >= currency->Amount())
                Complete();
        }));
}

void TsTriggerZoneActivate::Construct(ITargetIndicatorsController &targetIndicatorsController) {
    SetIndicators(targetIndicatorsController);
}

void TsTriggerZoneActivate::ActivateStep() {
    TriggerZone *zone = triggerZone.Get();
    // Without a zone nothing could ever activate it, so the step logs and completes.
    if (zone == nullptr) {
        engine::Log::Warning("", "problem in TsTriggerZoneActivate triggerZone is null");
        Complete();
        return;
    }
    CreateIndicator(zone->GetTransform());
    Disposable().Add(zone->OnActivate().Subscribe([this] { Complete(); }));
}

void TsUnitUpgrade::Construct(ITargetIndicatorsController &targetIndicatorsController,
                              IUpgradeSequenceController &upgradeSequenceController) {
    SetIndicators(targetIndicatorsController);
    _upgradeSequenceController = &upgradeSequenceController;
    if (!targetForIndicator)
        LogMissingTarget(*this);
}

void TsUnitUpgrade::ActivateStep() {
    if (shouldCheckOnActivate) {
        const auto upgrades = _upgradeSequenceController->UpgradesCharacter();
        // A null list is treated like an empty one: no upgrade has been made yet and the step goes
        // on to wait.
        if (upgrades != nullptr && !upgrades->empty()) {
            Complete();
            return;
        }
    }
    // A missing target only costs the marker; the step still listens for the upgrade.
    if (engine::Transform *target = targetForIndicator.Get())
        CreateIndicator(*target);
    else
        LogMissingTarget(*this);
    Disposable().Add(_upgradeSequenceController->OnCharacterUpgrade().Subscribe([this] { Complete(); }));
}

} // namespace game
