/*
 * Advances production for each building that has a view, a producer and a collection zone. Each
 * frame `Execute` hands every such building to `ProduceProcess`, which asks `CanProduce`, adds the
 * frame time to the building's timer and, once the level's interval is reached, calls `Produce` to
 * put one item on the pile. Start, update and complete are published along the way, and
 * subscribers run inside that pass. The pile's size both limits production and counts items still
 * in flight, while the saved stock grows only when an item lands.
 */
#include "game/economy/production/ProductionCurrencyExecuteSystem.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/kernel/Time.h"

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// A building without a view reads as level 0, which the callers treat as not built.
int32_t LevelOf(GameEntity &entity) {
    const BuildingView *view = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Level() : 0;
}

OcProductionCurrency *ProducerOf(GameEntity &entity) {
    return entity.hasProductionCurrency() ? entity.productionCurrency().Data.Get() : nullptr;
}

// A missing zone, stock or formation counts as an empty pile. The count comes from the formation's
// item list, so it includes items that were added but have not landed yet.
int32_t PileCount(const OcCollectionZone *zone) {
    const StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    const StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    return formation != nullptr ? static_cast<int32_t>(formation->lootAnimations.size()) : 0;
}

// Finds the slot by the item it holds. The landing callback uses this instead of remembering a
// slot, because the item may have left the pile during its flight; null then means exactly that.
StockData *SlotOf(StockFormation *formation, const LootAnimation &item) {
    if (formation == nullptr)
        return nullptr;
    for (StockData &slot : formation->items) {
        if (slot.LootAnimation.Get() == &item)
            return &slot;
    }
    return nullptr;
}

} // namespace

ProductionCurrencyExecuteSystem::ProductionCurrencyExecuteSystem(GameContext &context,
                                                                 ICurrencyController &currencyController,
                                                                 ILootAnimationFactory &lootAnimationFactory,
                                                                 const engine::Time &time)
    : _currencyController(currencyController), _lootAnimationFactory(lootAnimationFactory), _time(time),
      _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::BuildingView(), GameMatcher::ProductionCurrency(),
                                                  GameMatcher::BuildingCollectionZone()})
                                  .NoneOf({GameMatcher::Destroyed()}))) {}

// Landing callbacks hold their own copy of the `_alive` pointer, so they can still read the flag
// after this object is gone and return before touching its members.
ProductionCurrencyExecuteSystem::~ProductionCurrencyExecuteSystem() {
    *_alive = false;
}

void ProductionCurrencyExecuteSystem::Execute() {
    // The loop walks a copied list, since subscribers called during the pass may change components
    // and with them the group's membership.
    _group.GetEntities(_buffer);
    for (GameEntity *entity : _buffer)
        ProduceProcess(*entity);
}

void ProductionCurrencyExecuteSystem::ProduceProcess(GameEntity &entity) {
    if (!CanProduce(entity, true))
        return; // the cycle keeps its time
    if (!_isProduceProcess) {
        _isProduceProcess = true;
        _onProduceStart.OnNext(&entity);
    }
    entity.productionCurrency().AccumulatedTime += _time.DeltaTime();
    _onProduceUpdate.OnNext(&entity);
    // Subscribers to the update have just run and may have removed the component or marked the
    // entity destroyed, so both are checked before the timer is read again.
    if (!entity.hasProductionCurrency() || entity.isDestroyed())
        return;
    OcProductionCurrency *producer = ProducerOf(entity);
    const int32_t level = LevelOf(entity);
    if (producer == nullptr || level <= 0 ||
        entity.productionCurrency().AccumulatedTime < producer->ProduceInterval(level))
        return;
    Produce(entity);
    // The timer restarts from zero and does not carry the excess: with an interval of 2 seconds, a
    // timer at 2.03 goes to 0, not 0.03. It is reset before completion is published, so
    // subscribers already see the new cycle.
    entity.productionCurrency().AccumulatedTime = 0.0f;
    _onProduceComplete.OnNext(&entity);
    _isProduceProcess = false;
}

// With `checkResourceConverter` false the converter's inputs are ignored and only level and pile
// space decide. An input without a currency is skipped, but one whose counter is missing blocks
// the cycle. For example, an input needing 3 with 2 delivered returns false; at 3 the answer
// depends on the pile, where 4 items of a maximum of 5 still allow a cycle and 5 do not.
bool ProductionCurrencyExecuteSystem::CanProduce(GameEntity &entity, bool checkResourceConverter) {
    const int32_t level = LevelOf(entity);
    OcProductionCurrency *producer = ProducerOf(entity);
    if (level <= 0 || producer == nullptr)
        return false;
    OcResourceConverter *converter = producer->ResourceConverter();
    if (checkResourceConverter && converter != nullptr) {
        const ProductionCurrencyConvertLevelData *row = converter->GetDataByBuildingLevel(level);
        if (row != nullptr) {
            for (const ProductionCurrencyConvertData &input : row->requiredCurrency) {
                if (input.requiredCurrency == nullptr)
                    continue;
                const UiCurrencyView *counter = converter->GetCurrencyVew(input.requiredCurrency->Id());
                if (counter == nullptr || counter->AccumulatedProgressAmount < input.requiredCurrency->Amount())
                    return false;
            }
        }
    }
    return PileCount(producer->CollectionZone()) < producer->MaxResourceAmount(level);
}

// An unbuilt building is neither full nor able to produce, so a false result here does not mean
// that `CanProduce` is true.
bool ProductionCurrencyExecuteSystem::IsFull(GameEntity &entity) {
    OcProductionCurrency *producer = ProducerOf(entity);
    const int32_t level = LevelOf(entity);
    if (producer == nullptr || level <= 0)
        return false;
    return PileCount(producer->CollectionZone()) >= producer->MaxResourceAmount(level);
}

void ProductionCurrencyExecuteSystem::Produce(GameEntity &entity) {
    OcProductionCurrency *producer = ProducerOf(entity);
    const CurrencyAmountPtr value = producer->ProduceValue(LevelOf(entity));
    OcCollectionZone *zone = producer->CollectionZone();
    StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    TriggerZone *trigger = zone != nullptr ? zone->CollectTriggerZone() : nullptr;
    if (value == nullptr || value->Currency() == nullptr || formation == nullptr || trigger == nullptr)
        return;
    StockData *slot = formation->GetFreeItem();
    if (slot == nullptr)
        return;
    // The item gets its own amount object, so later changes to it cannot reach the level's
    // configured value.
    auto amount = std::make_shared<CurrencyAmount>(value->Currency(), value->Amount());
    LootAnimation *item = _lootAnimationFactory.Create(*value->Currency());
    // The slot is taken only after the item exists, so a failed creation leaves the pile
    // unchanged.
    if (item == nullptr)
        return;
    item->SetCurrencyAmount(amount);
    formation->Add(*item, *slot); // stock from now on: it counts against the limit in flight
    engine::Transform *from =
        producer->SpawnPointProduct() != nullptr ? producer->SpawnPointProduct() : &trigger->GetTransform();
    item->GetTransform().SetPosition(from->Position());
    item->SetBlockDestroy(true);
    item->SetBlockShowResourceIndicator(true);
    auto alive = _alive;
    // The flight may outlast the pile, the stock or the trigger, so the callback keeps object
    // references and looks each one up again on landing.
    const engine::ObjectRef<StockFormation> formationRef(formation);
    const engine::ObjectRef<StockZone> stockRef(stock);
    const engine::ObjectRef<TriggerZone> triggerRef(trigger);
    trigger->CurrencyTween = _currencyController.DropCurrencyLoot(
        *item, slot->Indicator.Get(), false,
        [this, alive, formationRef, stockRef, triggerRef, amount](LootAnimation &landed) {
            if (!*alive)
                return;
            if (TriggerZone *zoneNow = triggerRef.Get())
                zoneNow->CurrencyTween.reset();
            StockData *rest = SlotOf(formationRef.Get(), landed);
            if (rest == nullptr)
                return; // taken off the pile in flight: nothing lies there to save
            formationRef->SetPositionInStock(landed, *rest);
            engine::Transform &transform = landed.GetTransform();
            // Clearing the local position and rotation removes whatever offset the flight left, so
            // the item rests exactly at its parent's origin.
            transform.SetLocalPosition(glm::vec3(0.0f));
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (engine::Transform *model = landed.View())
                model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            landed.SetNeedPlayFeedback(false);
            if (StockZone *stockNow = stockRef.Get())
                _currencyController.SaveAddToDropZoneStockData(*stockNow, amount);
        });
}

} // namespace game
