/*
 * Hands a building's pile to the leader and keeps the full-warning marker in step with it. The
 * presence calls record or clear the building in LastActiveEntity, and leaving also cuts a running
 * collection short; the per-frame pass starts collections. On the balance route the currency
 * controller gets three callbacks: launch takes the item off the pile, landing credits it,
 * completion rewrites the saved pile and announces the end. CurrencyTween and DropInPlayerSequence
 * on the trigger zone are the shared busy marks.
 */
#include "game/economy/production/CollectionZoneExecuteSystem.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/signals/AppSignals.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/signals/SignalBus.h"

namespace game {
namespace {

constexpr const char *kPlacementResourceCollected = "ad_interstitial_event_resource_collected";

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

OcCollectionZone *ZoneOf(GameEntity &entity) {
    return entity.hasBuildingCollectionZone() ? entity.buildingCollectionZone().Data.Get() : nullptr;
}

// Null when either the stock zone or its formation is missing, so a non-null result also proves
// that the stock zone exists. CollectFromStackToMainPlayer relies on that when it dereferences the
// zone.
StockFormation *FormationOf(const OcCollectionZone &zone) {
    StockZone *stock = zone.StockZone();
    return stock != nullptr ? stock->stockFormation.Get() : nullptr;
}

// An item lies on the pile once it rests under its slot; a produced item
// still flying in is listed but not yet saved.
bool IsLying(const StockFormation &formation, const LootAnimation &item) {
    for (const StockData &slot : formation.items) {
        if (slot.LootAnimation.Get() == &item)
            return slot.Indicator && item.GetTransform().Parent() == slot.Indicator.Get();
    }
    return false;
}

} // namespace

CollectionZoneExecuteSystem::CollectionZoneExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                                                         ICurrencyController &currencyController,
                                                         ICharactersController &charactersController)
    : _signalBus(signalBus), _currencyController(currencyController), _charactersController(charactersController),
      _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::BuildingView(), GameMatcher::BuildingCollectionZone()})
                                  .NoneOf({GameMatcher::Destroyed()}))) {}

// Flight callbacks hold their own copy of the shared flag, so it can still be read after this
// object is gone, and they return before using its members.
CollectionZoneExecuteSystem::~CollectionZoneExecuteSystem() {
    *_alive = false;
}

void CollectionZoneExecuteSystem::Execute() {
    _group.GetEntities(_buffer);
    for (GameEntity *entity : _buffer) {
        CheckTriggerZone(*entity);
        CheckShowFullWarning(*entity);
    }
}

// ---- the leader's presence ----

void CollectionZoneExecuteSystem::SetActivateTriggerZone(GameEntity &entity) {
    if (OcCollectionZone *zone = ZoneOf(entity))
        zone->LastActiveEntity = &entity;
}

void CollectionZoneExecuteSystem::SetDeactivateTriggerZone(GameEntity &entity) {
    OcCollectionZone *zone = ZoneOf(entity);
    if (zone == nullptr)
        return;
    // Cleared before anything else, so that no per-frame check starts a new run for a leader who
    // has left, even when the method returns early.
    zone->LastActiveEntity.Reset();
    TriggerZone *trigger = zone->CollectTriggerZone();
    if (trigger == nullptr || !trigger->DropInPlayerSequence)
        return;
    trigger->DropInPlayerSequence->Kill();
    // With the sequence gone, onComplete no longer waits for the full run. Example: of 5 items 3
    // were launched and 2 have landed; the count test below returns, and the third landing
    // finishes the run at 3.
    trigger->DropInPlayerSequence.reset();
    // Launched items still land and complete the run; with none in the air
    // no landing is left to do it, and the zone would stay busy for good.
    if (trigger->CompletedLootAnimationCount != trigger->ActivatedLootAnimationCount)
        return;
    // At 2 launched and 2 landed the run is closed here, with save and events; at 0 and 0 the zone
    // is merely freed, because nothing was collected.
    trigger->CurrencyTween.reset();
    if (trigger->ActivatedLootAnimationCount > 0)
        CompleteCollectToPlayer(entity);
}

// ---- per frame ----

void CollectionZoneExecuteSystem::CheckTriggerZone(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    OcCollectionZone *zone = ZoneOf(entity);
    if (view == nullptr || zone == nullptr || view->Level() == 0 || !zone->LastActiveEntity)
        return;
    TriggerZone *trigger = zone->CollectTriggerZone();
    StockFormation *formation = FormationOf(*zone);
    // Either handle being set means a run is still in progress, so a new one waits; this keeps the
    // same pile from being sent twice.
    if (trigger == nullptr || trigger->CurrencyTween || trigger->DropInPlayerSequence || formation == nullptr ||
        formation->lootAnimations.empty())
        return;
    CharacterView *leader = _charactersController.PlayerMain();
    // The front item alone picks the route for the pile; a null currency takes the balance route.
    const LootAnimation *oldest = formation->lootAnimations.front().Get();
    if (leader == nullptr || oldest == nullptr || oldest->GetCurrencyAmount() == nullptr)
        return;
    const CurrencyData *currency = oldest->GetCurrencyAmount()->Currency();
    if (currency != nullptr && currency->ShouldPlayerStack())
        CollectFromStackToMainPlayer(entity, *zone, *leader);
    else
        CollectToPlayer(entity, *zone, *leader);
}

void CollectionZoneExecuteSystem::CheckShowFullWarning(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    OcCollectionZone *zone = ZoneOf(entity);
    if (view == nullptr || zone == nullptr || view->Level() <= 0)
        return;
    StockFormation *formation = FormationOf(*zone);
    UiBuildingFullWarningView *marker = zone->UiBuildingFullWarningView();
    if (formation == nullptr || marker == nullptr)
        return;
    // Example: with a limit of 10, the tenth item raises the marker and a drop to 9 hides it. A
    // limit of 0 makes even an empty pile full.
    const bool isFull =
        static_cast<int32_t>(formation->lootAnimations.size()) >= zone->MaxResourceAmount(view->Level());
    if (!isFull && marker->IsShow())
        marker->Hide();
    else if (isFull && !marker->IsShow())
        marker->Show(true);
}

// ---- into the carried stack ----

void CollectionZoneExecuteSystem::CollectFromStackToMainPlayer(GameEntity &entity, OcCollectionZone &zone,
                                                               CharacterView &leader) {
    // The view, trigger zone and formation must have been checked by the caller, as
    // CheckTriggerZone does, since they are dereferenced here directly. A full stack, such as 8 of
    // 8, leaves the pile alone until there is room.
    if (leader.MaxStack() - static_cast<int32_t>(leader.Stack().size()) <= 0)
        return;
    leader.DropLootFromStockZone(ViewOf(entity)->Guid(), *zone.CollectTriggerZone(), *zone.StockZone(), [] {});
}

// ---- into the balance ----

void CollectionZoneExecuteSystem::CollectToPlayer(GameEntity &entity, OcCollectionZone &zone, CharacterView &leader) {
    TriggerZone &trigger = *zone.CollectTriggerZone();
    StockFormation &formation = *FormationOf(zone);
    // The callbacks fire later, when the building or its pile may be gone, so they carry refs and
    // test them instead of using the plain references above.
    const engine::EntityRef<GameEntity> entityRef(&entity);
    const engine::ObjectRef<StockFormation> formationRef(formation);
    const engine::ObjectRef<OcCollectionZone> zoneRef(zone);
    const engine::ObjectRef<TriggerZone> triggerRef(trigger);
    const std::string guid = ViewOf(entity)->Guid();
    // Taken now because onLaunch shortens the list: of 5 items, 2 launches leave 3 listed, while
    // the run is still 5 long.
    const auto runSize = static_cast<int32_t>(formation.lootAnimations.size());
    auto alive = _alive;
    auto onLaunch = [this, alive, entityRef, formationRef](LootAnimation &item) {
        if (!*alive)
            return;
        item.SetBlockDestroy(false);
        // The slot and the list entry are given up at launch, not at landing, and before the
        // event, so its listeners see the pile without the item.
        if (StockFormation *pile = formationRef.Get()) {
            pile->FreeItem(item);
            pile->RemoveLootAnimation(item);
        }
        _onCollectFromStockCompleteAdd.OnNext({entityRef, &item});
    };
    auto onLanding = [this, alive, entityRef, zoneRef, guid](LootAnimation &item) {
        if (!*alive)
            return;
        const CurrencyAmountPtr amount = item.GetCurrencyAmount();
        if (amount != nullptr) {
            _currencyController.AddCurrency(amount, true, false, false);
            // A credited item leaves the save at once: a quit before the run
            // ends must not find it on the pile again.
            _currencyController.ClearDataDropZoneStockData(guid, *amount);
        }
        _onCollectFromStockFlyComplete.OnNext({entityRef, &item});
        if (OcCollectionZone *owner = zoneRef.Get(); owner != nullptr && amount != nullptr)
            owner->CollectCurrency(amount);
    };
    auto onComplete = [this, alive, entityRef, triggerRef, runSize] {
        GameEntity *building = entityRef.Get();
        TriggerZone *zoneNow = triggerRef.Get();
        if (!*alive || building == nullptr || zoneNow == nullptr)
            return;
        // Every item launched so far has landed, but the run goes on: the
        // zone stays busy until its last launch has landed too.
        if (zoneNow->DropInPlayerSequence && zoneNow->ActivatedLootAnimationCount < runSize) {
            // Example: with 2 of 5 launched and both landed, the sequence is kept in
            // CurrencyTween, where OcCollectionZone::Dispose can kill it.
            zoneNow->CurrencyTween = *zoneNow->DropInPlayerSequence;
            return;
        }
        CompleteCollectToPlayer(*building);
    };
    trigger.DropInPlayerSequence = _currencyController.GetSetCurrencyLootListByZone(
        trigger, formation.lootAnimations, LeaderTransform(leader), false, onComplete, onLaunch, onLanding, true);
}

engine::Transform *CollectionZoneExecuteSystem::LeaderTransform(CharacterView &leader) const {
    engine::Transform *transform = _charactersController.PlayerMainTransform();
    return transform != nullptr ? transform : leader.UnitTransform();
}

void CollectionZoneExecuteSystem::CompleteCollectToPlayer(GameEntity &entity) {
    OcCollectionZone *zone = ZoneOf(entity);
    BuildingView *view = ViewOf(entity);
    if (zone == nullptr || view == nullptr)
        return;
    if (TriggerZone *trigger = zone->CollectTriggerZone())
        trigger->DropInPlayerSequence.reset();
    StockZone *stock = zone->StockZone();
    StockFormation *formation = FormationOf(*zone);
    if (stock != nullptr && formation != nullptr) {
        // The saved pile is rebuilt from scratch: after a run cut short at 3 of 5, the list is
        // emptied and the 2 items still lying are written back in pile order.
        _currencyController.ClearAllDataDropZoneStockData(view->Guid());
        for (const engine::ObjectRef<LootAnimation> &item : formation->lootAnimations) {
            if (item && item->GetCurrencyAmount() != nullptr && IsLying(*formation, *item))
                _currencyController.SaveAddToDropZoneStockData(*stock, item->GetCurrencyAmount());
        }
    }
    // Follows the save, so listeners find the stored pile up to date.
    _onCollectFromStockCompleteComplete.OnNext(&entity);
    ShowAd();
}

void CollectionZoneExecuteSystem::ShowAd() {
    _signalBus.Fire(SignalShowInterstitial{kPlacementResourceCollected});
}

} // namespace game
