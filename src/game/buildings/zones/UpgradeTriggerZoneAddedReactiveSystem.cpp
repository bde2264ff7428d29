/*
 * Runs the upgrade zones of buildings. When an entity receives an upgrade trigger, Wire subscribes
 * to its zone and building view and sets the first visibility. Standing in the zone then opens a
 * panel or starts a payment, and leaving closes or stops it. ZonePayment does the paying and calls
 * back for prices, for whether the entity is still the active one, and for completion. Level
 * changes run the visibility check again, which also refreshes the price.
 */
#include "game/buildings/zones/UpgradeTriggerZoneAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/IUiBarracksUpgradeViewPresenter.h"
#include "game/screens/IUiButtonsUpgradeViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

constexpr const char *kOwner = "UpgradeTriggerZoneAddedReactiveSystem";

[[noreturn]] void ThrowUnknownType(EUpgradeTrigger type) {
    throw std::out_of_range(std::string(kOwner) + ": upgrade trigger type " + std::to_string(static_cast<int>(type)) +
                            " is out of range");
}

// Null both when the entity has no view component and when the component's reference is empty.
BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

} // namespace

// The rules tell the shared payment code where the paid amounts are saved and how to ask this
// system about an entity. Their lambdas capture this, so the system must stay at its address for
// as long as _payment can call them.
UpgradeTriggerZoneAddedReactiveSystem::UpgradeTriggerZoneAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, IUpgradeProvider &upgradeProvider,
    ICurrencyController &currencyController, IUiBarracksUpgradeViewPresenter *uiBarracksUpgradeViewPresenter,
    IUiButtonsUpgradeViewPresenter *uiButtonsUpgradeViewPresenter, ICharactersController &charactersController)
    : ReactiveSystem(context.CreateCollector({GameMatcher::UpgradeTrigger().Added()})), _signalBus(signalBus),
      _upgradeProvider(upgradeProvider), _currencyController(currencyController),
      _uiBarracksUpgradeViewPresenter(uiBarracksUpgradeViewPresenter),
      _uiButtonsUpgradeViewPresenter(uiButtonsUpgradeViewPresenter), _charactersController(charactersController),
      _payment(kOwner, signalBus, currencyController, charactersController,
               ZonePayment::Rules{&LevelVo::UpgradeZoneAccumulated,
                                  [this](GameEntity &entity) { return CurrentPrices(entity); },
                                  [this](GameEntity &entity) { return _entityTriggerActive.Get() == &entity; },
                                  [this](GameEntity &entity) { CompleteUpgrade(entity); }}) {}

// ---- the reactive trigger ----

bool UpgradeTriggerZoneAddedReactiveSystem::Filter(GameEntity &entity) {
    // The collector watches only the upgrade trigger being added. The building view must therefore
    // be there by the time the entity is filtered, as adding a view later does not bring the
    // entity back.
    return entity.hasBuildingView() && !entity.isDestroyed();
}

void UpgradeTriggerZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        Wire(*entity);
}

void UpgradeTriggerZoneAddedReactiveSystem::Wire(GameEntity &entity) {
    OcUpgradeTrigger *trigger = TriggerOf(entity);
    BuildingView *view = ViewOf(entity);
    TriggerZone *zone = trigger != nullptr ? trigger->UpgradeTriggerZone() : nullptr;
    if (view == nullptr || zone == nullptr)
        return;
    // Handlers receive the entity from ZonePayment::WhileAlive rather than capturing it
    // themselves.
    auto with = [&entity](auto action) { return ZonePayment::WhileAlive(entity, action); };
    zone->OnActivate().Subscribe(with([this](GameEntity &e) { OnActivate(e); })).AddTo(zone->Lifetime());
    zone->OnDeactivate().Subscribe(with([this](GameEntity &e) { OnDeactivate(e); })).AddTo(zone->Lifetime());
    CheckShowTriggerZone(entity);
    // The view subscriptions are tied to the trigger's Disposable, not to the zone's lifetime, so
    // the zone is held by a reference that is checked on each level change.
    engine::ObjectRef<TriggerZone> zoneRef(zone);
    view->OnLevelChange()
        .Subscribe(with([this, zoneRef](GameEntity &e) {
            // The canvas is reset first, so that the check below draws the next level's price on a
            // cleared canvas.
            if (zoneRef && zoneRef->CanvasTriggerZone() != nullptr)
                zoneRef->CanvasTriggerZone()->Reset();
            CheckShowTriggerZone(e);
        }))
        .AddTo(trigger->Disposable);
    view->OnSetMaxLevel()
        .Subscribe(with([this](GameEntity &e) { CheckShowTriggerZone(e); }))
        .AddTo(trigger->Disposable);
    ShowPrice(entity, CanUpgrade(entity));
}

// ---- visibility and price ----

void UpgradeTriggerZoneAddedReactiveSystem::CheckShowTriggerZone(GameEntity &entity) {
    OcUpgradeTrigger *trigger = TriggerOf(entity);
    BuildingView *view = ViewOf(entity);
    TriggerZone *zone = trigger != nullptr ? trigger->UpgradeTriggerZone() : nullptr;
    if (view == nullptr || zone == nullptr)
        return;
    const int32_t level = view->Level();
    if (level == 0) {
        zone->GameObject().SetActive(false);
        return;
    }
    if (view->UpgradeData() == nullptr)
        return;
    // Without building data the maximum is 0, so a building of level 1 already counts as complete.
    // With a maximum of 5, level 4 goes on and level 5 hides the zone.
    const int32_t maxLevel = view->BuildingData() != nullptr ? view->BuildingData()->MaxLevel() : 0;
    if (level >= maxLevel) {
        zone->GameObject().SetActive(false);
        // Hiding the zone clears its state without publishing a deactivation, so the panel is
        // closed or the payment stopped by a direct call.
        OnDeactivate(entity);
        return;
    }
    bool hasNextLevel = false;
    const bool canUpgrade = _upgradeProvider.CanUpgrade(entity, hasNextLevel);
    // Has to run before SetActive, while the zone still reads as hidden. A leader already standing
    // there when it appears does not activate it through a contact reported in the same frame.
    if (!zone->GameObject().ActiveInHierarchy())
        zone->SetFirstActivate();
    // When a next level exists but the upgrade is not possible yet, a Default zone stays visible
    // so its panel can be opened, while a DropZone is hidden. The price canvas is hidden in both
    // cases.
    switch (trigger->UpgradeTriggerType()) {
    case EUpgradeTrigger::DropZone:
        zone->GameObject().SetActive(canUpgrade);
        break;
    case EUpgradeTrigger::Default:
        zone->GameObject().SetActive(hasNextLevel);
        break;
    default:
        ThrowUnknownType(trigger->UpgradeTriggerType());
    }
    ShowPrice(entity, canUpgrade);
}

bool UpgradeTriggerZoneAddedReactiveSystem::CanUpgrade(GameEntity &entity) {
    bool hasNextLevel = false;
    return _upgradeProvider.CanUpgrade(entity, hasNextLevel);
}

void UpgradeTriggerZoneAddedReactiveSystem::ShowPrice(GameEntity &entity, bool canUpgrade) {
    BuildingView *view = ViewOf(entity);
    const UpgradeBuilding *step = nullptr;
    // The step is looked up by the current level: a building of level 2 shows the prices stored
    // for 2. HasDataForLevel sets step, which is used only after it returned true.
    if (view == nullptr || view->Level() == 0 || view->UpgradeData() == nullptr ||
        !view->UpgradeData()->HasDataForLevel(view->Level(), step))
        return;
    CanvasBuild *canvas = CanvasOf(entity);
    if (canvas == nullptr)
        return;
    canvas->GameObject().SetActive(canUpgrade);
    if (!canUpgrade)
        return;
    for (const CurrencyAmountPtr &price : step->UpgradePrices()) {
        // Empty or invalid price entries are skipped, and the remaining ones are still shown.
        if (price != nullptr && price->IsValid())
            _payment.ShowPrice(*canvas, *price);
    }
}

// ---- standing in the zone ----

void UpgradeTriggerZoneAddedReactiveSystem::OnActivate(GameEntity &entity) {
    // This test comes before the trigger type, so such an entity gets the barracks panel even with
    // a DropZone trigger and never starts a payment here. OnDeactivate has to keep the same order.
    if (entity.hasProductionAdvancedCharacter()) {
        if (_uiBarracksUpgradeViewPresenter != nullptr)
            _uiBarracksUpgradeViewPresenter->Open(entity, false);
        return;
    }
    const EUpgradeTrigger type = TriggerOf(entity)->UpgradeTriggerType();
    switch (type) {
    case EUpgradeTrigger::Default:
        if (_uiButtonsUpgradeViewPresenter != nullptr)
            _uiButtonsUpgradeViewPresenter->Open(entity, false);
        return;
    case EUpgradeTrigger::DropZone:
        StartPayment(entity);
        return;
    }
    // Both known types return inside the switch, so only an unlisted value gets here. A value of 2
    // throws with "upgrade trigger type 2 is out of range".
    ThrowUnknownType(type);
}

void UpgradeTriggerZoneAddedReactiveSystem::OnDeactivate(GameEntity &entity) {
    if (entity.hasProductionAdvancedCharacter()) {
        // A barracks that cannot upgrade keeps its panel: it explains why.
        if (CanUpgrade(entity) && _uiBarracksUpgradeViewPresenter != nullptr)
            _uiBarracksUpgradeViewPresenter->Close();
        return;
    }
    const EUpgradeTrigger type = TriggerOf(entity)->UpgradeTriggerType();
    switch (type) {
    case EUpgradeTrigger::Default:
        if (_uiButtonsUpgradeViewPresenter != nullptr)
            _uiButtonsUpgradeViewPresenter->Close();
        return;
    case EUpgradeTrigger::DropZone:
        StopPayment(entity);
        return;
    }
    ThrowUnknownType(type);
}

// ---- the payment ----

void UpgradeTriggerZoneAddedReactiveSystem::StartPayment(GameEntity &entity) {
    // Set before Begin, so the payment's question whether this entity is active is answered with
    // yes from its first step. Only one entity can be the active one at a time.
    _entityTriggerActive = &entity;
    _payment.Begin(entity, CanvasOf(entity), TriggerOf(entity)->UpgradeTriggerZone());
}

void UpgradeTriggerZoneAddedReactiveSystem::StopPayment(GameEntity &entity) {
    // Cleared before Stop, so the payment no longer finds the entity active while it is being
    // stopped.
    _entityTriggerActive.Reset();
    _payment.Stop(CanvasOf(entity));
}

// Called by the payment through its completion rule. A missing canvas skips the clearing of
// counters and saved amounts, but both signals are still fired.
void UpgradeTriggerZoneAddedReactiveSystem::CompleteUpgrade(GameEntity &entity) {
    if (CanvasBuild *canvas = CanvasOf(entity)) {
        _payment.ResetCounters(*canvas);
        if (BuildingView *view = ViewOf(entity))
            _payment.ForgetSaved(view->Guid());
        ZonePayment::RemoveCounters(*canvas);
    }
    // The save is requested after the paid amounts are forgotten and before the upgrade is
    // started. Moving it above ForgetSaved would save while the old amounts are still recorded.
    _signalBus.Fire(SignalSaveGame{});
    _signalBus.Fire(SignalStartBuildingUpgrade{&entity});
}

// Returns an empty list when there is no view, no upgrade data or no step for the current level.
ZonePayment::Prices UpgradeTriggerZoneAddedReactiveSystem::CurrentPrices(GameEntity &entity) const {
    BuildingView *view = ViewOf(entity);
    const UpgradeBuilding *step = nullptr;
    if (view == nullptr || view->UpgradeData() == nullptr || !view->UpgradeData()->HasDataForLevel(view->Level(), step))
        return {};
    return step->UpgradePrices();
}

// ---- restore ----

void UpgradeTriggerZoneAddedReactiveSystem::SetAccumulatedProgressAmount(GameEntity &entity, int32_t count,
                                                                         const std::string &currencyId) {
    // Without a price canvas the amount is not restored.
    if (CanvasBuild *canvas = CanvasOf(entity))
        _payment.Restore(entity, *canvas, count, currencyId);
}

void UpgradeTriggerZoneAddedReactiveSystem::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    // The payment shares the same loaded data, so a later load has to replace it in both places.
    _gameData = gameData;
    _payment.SetGameData(gameData);
}

// The result is null without the record, and also when the record's component is gone.
OcUpgradeTrigger *UpgradeTriggerZoneAddedReactiveSystem::TriggerOf(GameEntity &entity) {
    return entity.hasUpgradeTrigger() ? entity.upgradeTrigger().Data.Get() : nullptr;
}

CanvasBuild *UpgradeTriggerZoneAddedReactiveSystem::CanvasOf(GameEntity &entity) {
    OcUpgradeTrigger *trigger = TriggerOf(entity);
    return trigger != nullptr ? trigger->GetCanvasUpgrade() : nullptr;
}

} // namespace game
