/*
 * Sets up collection zones as they appear and refills their piles from a save. For each new zone,
 * Execute links the trigger to the system that runs collections, shows or hides the zone's objects
 * by level, follows later level changes and marks the stock with its owner's guid.
 * SetCollectionStockZoneData is a separate entry for restoring: it cleans the saved list and then
 * builds the items that lie in the stock.
 */
#include "game/economy/production/CollectionZoneAddedReactiveSystem.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/economy/production/ICollectionZoneExecuteSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/kernel/Log.h"

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

OcCollectionZone *ZoneOf(GameEntity &entity) {
    return entity.hasBuildingCollectionZone() ? entity.buildingCollectionZone().Data.Get() : nullptr;
}

// A reaction that reaches the entity only while it lives.
template <class Action> auto WhileAlive(GameEntity &entity, Action action) {
    // Holds an EntityRef and not a pointer, as the signal can outlast the entity; the action is
    // then skipped. Whatever the signal passes along is ignored, so one wrapper fits signals of
    // different types.
    return [ref = engine::EntityRef<GameEntity>(&entity), action](auto &&...) {
        if (GameEntity *alive = ref.Get())
            action(*alive);
    };
}

} // namespace

CollectionZoneAddedReactiveSystem::CollectionZoneAddedReactiveSystem(
    GameContext &context, GameConfig &gameConfig, ILootAnimationFactory &lootAnimationFactory,
    ICollectionZoneExecuteSystem &collectionZoneExecuteSystem)
    : ReactiveSystem(context.CreateCollector({GameMatcher::BuildingCollectionZone().Added()})), _gameConfig(gameConfig),
      _lootAnimationFactory(lootAnimationFactory), _collectionZoneExecuteSystem(collectionZoneExecuteSystem) {}

// The checks run again here because an entity can lose its record or be destroyed between
// collection and execution.
bool CollectionZoneAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasBuildingCollectionZone() && entity.hasBuildingView() && !entity.isDestroyed();
}

void CollectionZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        SubscribeTrigger(*entity);
        // The direct call settles visibility at once; the subscription after it covers later level
        // changes.
        CheckShow(*entity);
        SubscribeLevel(*entity);
        SetStockZoneBuildingOwnerGuid(*entity);
    }
}

void CollectionZoneAddedReactiveSystem::SubscribeTrigger(GameEntity &entity) {
    TriggerZone *trigger = ZoneOf(entity)->CollectTriggerZone();
    if (trigger == nullptr)
        return;
    // A local reference lets the lambdas capture the system alone and not this object. The system
    // has to outlive the triggers, whose lifetime ends the subscriptions.
    ICollectionZoneExecuteSystem &system = _collectionZoneExecuteSystem;
    trigger->OnActivate()
        .Subscribe(WhileAlive(entity, [&system](GameEntity &e) { system.SetActivateTriggerZone(e); }))
        .AddTo(trigger->Lifetime());
    trigger->OnDeactivate()
        .Subscribe(WhileAlive(entity, [&system](GameEntity &e) { system.SetDeactivateTriggerZone(e); }))
        .AddTo(trigger->Lifetime());
}

void CollectionZoneAddedReactiveSystem::CheckShow(GameEntity &entity) {
    OcCollectionZone *zone = ZoneOf(entity);
    BuildingView *view = ViewOf(entity);
    if (zone == nullptr || view == nullptr)
        return;
    // Level 0 means not built: trigger and stock are switched off until the first level is
    // reached.
    const bool isBuilt = view->Level() > 0;
    if (TriggerZone *trigger = zone->CollectTriggerZone())
        trigger->GameObject().SetActive(isBuilt);
    if (StockZone *stock = zone->StockZone())
        stock->GameObject().SetActive(isBuilt);
    // The warning is only ever hidden here. On a built zone it is left as it is, since being built
    // does not mean being full.
    if (UiBuildingFullWarningView *marker = zone->UiBuildingFullWarningView(); marker != nullptr && !isBuilt)
        marker->GameObject().SetActive(false);
}

void CollectionZoneAddedReactiveSystem::SubscribeLevel(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    view->OnLevelChange().Subscribe(WhileAlive(entity, [](GameEntity &e) { CheckShow(e); })).AddTo(view->Lifetime());
}

void CollectionZoneAddedReactiveSystem::SetStockZoneBuildingOwnerGuid(GameEntity &entity) {
    // The stock carries the guid of its building, so code that holds only the stock can tell whose
    // it is.
    if (StockZone *stock = ZoneOf(entity)->StockZone())
        stock->SetGuidBuildingOwner(ViewOf(entity)->Guid());
}

// ---- restore ----

void CollectionZoneAddedReactiveSystem::SetCollectionStockZoneData(GameEntity &entity,
                                                                   const SavedList<CurrencyAmountPtr> &stock) {
    OcCollectionZone *zone = ZoneOf(entity);
    StockZone *stockZone = zone != nullptr ? zone->StockZone() : nullptr;
    StockFormation *formation = stockZone != nullptr ? stockZone->stockFormation.Get() : nullptr;
    BuildingView *view = ViewOf(entity);
    if (stockZone == nullptr || view == nullptr || stock == nullptr)
        return;
    // The member serves as a scratch list and is emptied first, or entries of the zone restored
    // before would end up in this one.
    _deserializeCurrencyAmount.clear();
    for (const CurrencyAmountPtr &saved : *stock) {
        if (saved == nullptr)
            continue;
        // Null entries and currencies the config no longer resolves are dropped here.
        if (CurrencyAmountPtr fresh = _gameConfig.DeserializeCurrencyAmount(*saved))
            _deserializeCurrencyAmount.push_back(std::move(fresh));
    }
    // From here the save lists only known currencies, and the items carry
    // the very amounts the save holds.
    *stock = _deserializeCurrencyAmount;
    // This comes after the write-back, so the saved list is cleaned even when there is no
    // formation to show it.
    if (formation == nullptr)
        return;
    // The cap is that of the building's current level. With a limit of 10 and four items already
    // in place, at most six are created; the remaining amounts stay in the list without an item.
    const int32_t limit = zone->MaxResourceAmount(view->Level());
    for (const CurrencyAmountPtr &amount : *stock) {
        if (static_cast<int32_t>(formation->lootAnimations.size()) >= limit)
            break;
        StockData *slot = formation->GetFreeItem();
        if (slot == nullptr) {
            engine::Log::Error("",
                               "SetCollectionStockZoneData error not found free item in Stock " + zone->ObjectName());
            return;
        }
        LootAnimation *item = _lootAnimationFactory.Create(*amount->Currency());
        if (item == nullptr)
            return;
        // The item shares the pointer in the saved list and gets no copy, which keeps pile and
        // save in agreement.
        item->SetCurrencyAmount(amount);
        // The item is first entered in its slot and then placed there; the local position and
        // rotation are reset last, so that it lies exactly on the slot.
        formation->Add(*item, *slot);
        formation->SetPositionInStock(*item, *slot);
        engine::Transform &transform = item->GetTransform();
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The model has a rotation of its own, which is reset as well; the quaternion (1, 0, 0, 0)
        // is w first and means no rotation.
        if (engine::Transform *model = item->View())
            model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

} // namespace game
