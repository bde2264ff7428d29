/*
 * Takes a building from a newly added build trigger to a finished build. Wire subscribes to the
 * zone and the view, and their events lead to showing, hiding, paying and stopping. The payment
 * object calls back for the prices, for whether an entity is the one being paid for, and for
 * completion. Completion either builds at once or only announces the preparation, after which
 * Build is entered through the interface. The entity noted by StartPayment decides which zone the
 * payment serves, and the loaded save data is shared with the payment.
 */
#include "game/buildings/zones/BuildTriggerZoneAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CanvasRequiredLevel.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "sdk/vexolt/Vexolt.h"

#include <string>

namespace game {
namespace {

constexpr const char *kOwner = "BuildTriggerZoneAddedReactiveSystem";

// Gives null both for a missing component and for an empty reference, so callers need a single
// check.
BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// Falls back to an empty id, so logs and analytics can still be sent for a view without data.
std::string DataId(const BuildingView &view) {
    return view.BuildingData() != nullptr ? view.BuildingData()->Id() : std::string();
}

void SetText(const engine::ObjectRef<engine::Text> &text, std::string value) {
    if (engine::Text *target = text.Get())
        target->SetText(std::move(value));
}

} // namespace

// The payment works through the three callbacks given here, which look up prices and the active
// entity at the time of the call instead of keeping copies. They capture `this`, so the system
// must stay at the same address for as long as its payment is in use.
BuildTriggerZoneAddedReactiveSystem::BuildTriggerZoneAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    ICurrencyController &currencyController, GameConfig &gameConfig, ISceneController &sceneController,
    INavMeshController &navMeshController, IBuildingsProvider &buildingsProvider,
    ILocalizationProvider &localizationProvider, engine::Scheduler &scheduler)
    : ReactiveSystem(context.CreateCollector({GameMatcher::BuildTrigger().Added()})), _signalBus(signalBus),
      _charactersController(charactersController), _currencyController(currencyController), _gameConfig(gameConfig),
      _sceneController(sceneController), _navMeshController(navMeshController), _buildingsProvider(buildingsProvider),
      _localizationProvider(localizationProvider), _scheduler(scheduler),
      _payment(kOwner, signalBus, currencyController, charactersController,
               ZonePayment::Rules{&LevelVo::BuildZoneAccumulated, [this](GameEntity &entity) { return Prices(entity); },
                                  [this](GameEntity &entity) { return _entityTriggerActive.Get() == &entity; },
                                  [this](GameEntity &entity) { CompleteConstruction(entity); }}) {}

// Dispose may have run already; it leaves both lists empty, so the second pass finds nothing to
// cancel.
BuildTriggerZoneAddedReactiveSystem::~BuildTriggerZoneAddedReactiveSystem() {
    Dispose();
}

void BuildTriggerZoneAddedReactiveSystem::Initialize() {
    // The flag is set here and not cleared again in this class. OnUnlock reads it to tell unlocks
    // during level preparation from those in play.
    _signalBus.GetStream<SignalLevelPrepareComplete>()
        .Subscribe([this] { _isLevelPrepareComplete = true; })
        .AddTo(_disposable);
    // A level-up can change which requirement blocks a building, and a language change alters the
    // caption, so both redo the signs.
    _signalBus.GetStream<SignalBuildingLevelUp>().Subscribe([this] { RefreshRequiredLevels(); }).AddTo(_disposable);
    _localizationProvider.OnChangeLanguage().Subscribe([this] { RefreshRequiredLevels(); }).AddTo(_disposable);
}

void BuildTriggerZoneAddedReactiveSystem::Dispose() {
    _disposable.Clear();
    // The delayed calls capture `this`, so they must not stay scheduled once the system is gone.
    for (engine::CallHandle &call : _navMeshUpdates)
        call.Cancel();
    _navMeshUpdates.clear();
}

// ---- the reactive trigger ----

bool BuildTriggerZoneAddedReactiveSystem::Filter(GameEntity &entity) {
    // A collected entity may have lost its view or been destroyed before its turn to execute, and
    // wiring needs the view.
    return entity.hasBuildingView() && !entity.isDestroyed();
}

void BuildTriggerZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities)
        Wire(*entity);
}

void BuildTriggerZoneAddedReactiveSystem::Wire(GameEntity &entity) {
    OcBuildTrigger *trigger = TriggerOf(entity);
    BuildingView *view = ViewOf(entity);
    TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    if (view == nullptr || zone == nullptr)
        return;
    // Nothing is bought in these cases, so the zone and the sign are switched off and no
    // subscription is made. Later lock or unlock events therefore do not bring the zone back
    // through this system.
    if (_sceneController.IsTravelLevel() || view->ActivateOnStart()) {
        HideTriggerZone(entity);
        if (trigger->CanvasRequiredLevel() != nullptr)
            trigger->CanvasRequiredLevel()->GameObject().SetActive(false);
        return;
    }
    // Adapts handlers that need just the entity. The activation below also needs the collider, so
    // it resolves its own reference instead.
    auto with = [&entity](auto action) { return ZonePayment::WhileAlive(entity, action); };
    engine::EntityRef<GameEntity> ref(&entity);
    zone->OnActivate()
        .Subscribe([this, ref](engine::Collider *collider) {
            if (GameEntity *alive = ref.Get())
                StartPayment(*alive, collider);
        })
        .AddTo(zone->Lifetime());
    // The subscriptions to the view's streams are also tied to the zone's lifetime, so they end
    // with the zone and not with the view.
    zone->OnDeactivate().Subscribe(with([this](GameEntity &e) { StopPayment(e); })).AddTo(zone->Lifetime());
    view->OnLock().Subscribe(with([this](GameEntity &e) { HideTriggerZone(e); })).AddTo(zone->Lifetime());
    view->OnUnlock().Subscribe(with([this](GameEntity &e) { OnUnlock(e); })).AddTo(zone->Lifetime());
    // The sign is set up before the visibility check below, because a locked building hides its
    // zone and leaves at that check, yet still needs its sign.
    ShowRequiredLevel(entity);
    if (view->IsLocked())
        HideTriggerZone(entity);
    // A zone that is off, through the lock just above or in the scene itself, gets no price now;
    // ShowTriggerZone fills it in when the zone is shown.
    if (!zone->GameObject().ActiveInHierarchy())
        return;
    // Level 0 means not built yet; from level 1 on there is nothing to pay for here.
    if (view->Level() == 0)
        ShowPrice(entity);
    else
        HideTriggerZone(entity);
}

void BuildTriggerZoneAddedReactiveSystem::OnUnlock(GameEntity &entity) {
    OcBuildTrigger *trigger = TriggerOf(entity);
    TriggerZone *zone = trigger->BuildTriggerZone();
    // Waiting for the zone's own show event applies only once the level is prepared. An unlock
    // during preparation, or on a trigger that asks for no highlight, shows the zone at once.
    if (_isLevelPrepareComplete && trigger->ShouldHighlightCamera() && zone != nullptr) {
        // The camera visit hides the zone on its way out and shows it on arrival.
        zone->OnShow()
            .Where([](bool isShown) { return isShown; })
            .Subscribe(ZonePayment::WhileAlive(entity, [this](GameEntity &e) { ShowTriggerZone(e); }))
            .AddTo(zone->Lifetime());
        return;
    }
    ShowTriggerZone(entity);
}

// ---- showing ----

void BuildTriggerZoneAddedReactiveSystem::ShowTriggerZone(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    TriggerZone *zone = TriggerOf(entity)->BuildTriggerZone();
    if (view == nullptr || zone == nullptr)
        return;
    // For a building above level 0, or one that activates on start, the zone object is left as it
    // is, but the sign below is still brought up to date.
    if (view->Level() == 0 && !view->ActivateOnStart())
        zone->GameObject().SetActive(true);
    ShowRequiredLevel(entity);
    // Checked again because the zone can stay invisible after SetActive, for instance under an
    // inactive parent or when the condition above did not hold.
    if (zone->GameObject().ActiveInHierarchy())
        ShowPrice(entity);
}

// Accepts a missing trigger or zone, since it is reached from several places here and from outside
// through the interface.
void BuildTriggerZoneAddedReactiveSystem::HideTriggerZone(GameEntity &entity) {
    OcBuildTrigger *trigger = TriggerOf(entity);
    if (trigger != nullptr && trigger->BuildTriggerZone() != nullptr)
        trigger->BuildTriggerZone()->GameObject().SetActive(false);
}

void BuildTriggerZoneAddedReactiveSystem::ShowPrice(GameEntity &entity) {
    CanvasBuild *canvas = CanvasOf(entity);
    BuildingView *view = ViewOf(entity);
    if (canvas == nullptr || view == nullptr)
        return;
    // One bad price switches off the whole canvas, but the loop goes on, so each bad entry gets
    // its own error. With three prices and an invalid second one, two are handed to the payment
    // and one error is logged. An empty list changes nothing.
    for (const CurrencyAmountPtr &price : Prices(entity)) {
        if (price != nullptr && price->IsValid()) {
            _payment.ShowPrice(*canvas, *price);
            continue;
        }
        canvas->GameObject().SetActive(false);
        engine::Log::Error(kOwner, "error data - not set PriceBuild for " + DataId(*view));
    }
}

void BuildTriggerZoneAddedReactiveSystem::ShowRequiredLevel(GameEntity &entity) {
    OcBuildTrigger *trigger = TriggerOf(entity);
    BuildingView *view = ViewOf(entity);
    CanvasRequiredLevel *sign = trigger->CanvasRequiredLevel();
    if (!trigger->ShouldShowRequiredLevel() || sign == nullptr || view == nullptr)
        return;
    // The sign follows the lock in both directions: an unlocked building has it switched off here
    // and its texts are left alone.
    sign->GameObject().SetActive(view->IsLocked());
    if (!view->IsLocked() || view->BuildingData() == nullptr)
        return;
    const std::vector<RequiredBuildingData> &rows = view->BuildingData()->RequiredBuildings();
    const RequiredBuildingData *blocking = nullptr;
    BuildingView *blocker = nullptr;
    // Takes the first unmet row in table order, not the highest one. If the first row asks for
    // level 3 of a building that is at 3, and the second for level 5 of one at 2, the first passes
    // (3 < 3 is false) and the second blocks, so the sign shows 5.
    for (const RequiredBuildingData &row : rows) {
        // A required building missing from the level does not block.
        BuildingView *other = _buildingsProvider.GetBuildingViewById(row.BuildingId());
        if (other != nullptr && other->Level() < row.Level) {
            blocking = &row;
            blocker = other;
            break;
        }
    }
    // Switched off first, so the star does not stay lit when the blocker changes from the
    // character level to another building.
    if (engine::SceneObject *star = sign->iconLevelStar.Get())
        star->SetActive(false);
    // The building is locked although no row blocks it, as when the required buildings are missing
    // from the level. The first row's level is shown and the caption stays as it was; without rows
    // the level text is not touched either.
    if (blocking == nullptr) {
        if (!rows.empty())
            SetText(sign->textLevel, std::to_string(rows.front().Level));
        return;
    }
    GameEntity *characterLevel = _buildingsProvider.GetCharacterLevelEntity();
    // The character level is recognised by comparing views. It gets the star and a short caption,
    // while other buildings are named in the caption.
    if (characterLevel != nullptr && ViewOf(*characterLevel) == blocker) {
        if (engine::SceneObject *star = sign->iconLevelStar.Get())
            star->SetActive(true);
        SetText(sign->textCaption, _localizationProvider.Get("general_level", {}));
    } else {
        // Builds three lines: the "need" word, the blocker's localized name, then the level word
        // and number, ending in "5" for a required level of 5.
        SetText(sign->textCaption,
                _localizationProvider.Get("general_need", {}) + "\n" + blocker->GetCaptionLocalize() + "\n" +
                    _localizationProvider.Get("general_lvl", {}) + " " + std::to_string(blocking->Level));
    }
    SetText(sign->textLevel, std::to_string(blocking->Level));
}

void BuildTriggerZoneAddedReactiveSystem::RefreshRequiredLevels() {
    const IBuildingsProvider::EntityList entities = _buildingsProvider.GetBuildTriggerEntities();
    for (GameEntity *entity : entities) {
        if (entity == nullptr || entity->isDestroyed() || !entity->hasBuildTrigger())
            continue;
        BuildingView *view = ViewOf(*entity);
        CanvasRequiredLevel *sign = TriggerOf(*entity)->CanvasRequiredLevel();
        // Only signs on screen over locked buildings are rewritten. This pass does not change a
        // lock; that comes from the view's own events.
        if (view != nullptr && view->IsLocked() && sign != nullptr && sign->GameObject().ActiveInHierarchy())
            ShowRequiredLevel(*entity);
    }
}

// ---- the payment ----

void BuildTriggerZoneAddedReactiveSystem::StartPayment(GameEntity &entity, engine::Collider *collider) {
    BuildingView *view = ViewOf(entity);
    // An active building is already built, so stepping into its zone starts no payment.
    if (view == nullptr || view->IsActive())
        return;
    // Noted before Begin, so the payment's check for the active entity already holds for this one
    // when Begin runs.
    _entityTriggerActive = &entity;
    _colliderTriggerActive = collider;
    _payment.Begin(entity, CanvasOf(entity), TriggerOf(entity)->BuildTriggerZone());
}

void BuildTriggerZoneAddedReactiveSystem::StopPayment(GameEntity &entity) {
    // Cleared before Stop, so by then the payment's active check no longer matches this entity.
    _entityTriggerActive.Reset();
    _colliderTriggerActive.Reset();
    _payment.Stop(CanvasOf(entity));
}

void BuildTriggerZoneAddedReactiveSystem::CompleteConstruction(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    if (view == nullptr)
        return;
    // The counters stay on the canvas, emptied.
    if (CanvasBuild *canvas = CanvasOf(entity))
        _payment.ResetCounters(*canvas);
    // The saved part payment is dropped before the save is requested, so that the save does not
    // keep progress towards a price already paid in full.
    _payment.ForgetSaved(view->Guid());
    _signalBus.Fire(SignalSaveGame{});
    HideTriggerZone(entity);
    // Without a build action the building is built at once. Otherwise only the preparation is
    // announced, and Build has to be called through the interface to finish the job.
    if (TriggerOf(entity)->BuildAction() == EBuildingBuildAction::None)
        Build(entity, false);
    else
        _signalBus.Fire(SignalBuildingBuildPrepare{view});
}

// ---- the build ----

void BuildTriggerZoneAddedReactiveSystem::Build(GameEntity &entity, bool skipFirstAnimation) {
    BuildingView *view = ViewOf(entity);
    if (view == nullptr)
        return;
    // Repeated here because Build can also be entered from outside, without CompleteConstruction
    // having hidden the zone.
    HideTriggerZone(entity);
    _signalBus.Fire(SignalPlayFeedback{view->FeedbackBuild()});
    // A building that is already active keeps its level and plays no sound, but the animation,
    // analytics and build signal below still follow.
    if (!view->IsActive()) {
        view->LevelUp(0);
        view->SetIsActive(true);
        _signalBus.Fire(
            SignalPlaySoundFx{view->BuildingData() != nullptr ? view->BuildingData()->SoundNewBuilding() : nullptr});
    }
    ShowAdOrRateUs(entity);
    ShowAnimation(entity, skipFirstAnimation);
    SendBuildAnalytics(entity);
    if (_gameData != nullptr && _gameData->MissionAnalyticsData != nullptr) {
        // `builds` refers to the list in the save data, so creating it here stores it there as
        // well. Without save data or mission data the build is simply not recorded.
        SavedList<std::string> &builds = _gameData->MissionAnalyticsData->BuildingsBuilds;
        if (builds == nullptr)
            builds = NewList<std::string>();
        builds->push_back(DataId(*view));
    }
    _signalBus.Fire(SignalBuildingBuild{view});
    view->Build();
}

void BuildTriggerZoneAddedReactiveSystem::ShowAdOrRateUs(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    const BuildingData *rateUs = _gameConfig.BuildingBuildIdRateUs();
    // The configured building brings up the rating popup in place of the interstitial, never both.
    // With the feature off or no building configured, the interstitial is requested.
    if (_gameConfig.IsRateUsEnabled() && rateUs != nullptr && rateUs->Id() == DataId(*view)) {
        engine::Log::Info(kOwner, "Show rate us from Vexolt");
        sdk::Vexolt::showRateUsPopup();
        return;
    }
    _signalBus.Fire(SignalShowInterstitial{"ad_interstitial_event_building_created"});
}

void BuildTriggerZoneAddedReactiveSystem::SendBuildAnalytics(GameEntity &entity) {
    // Dereferences the view without a check, relying on Build, its only caller, having returned
    // early for a null one.
    const std::string id = DataId(*ViewOf(entity));
    _signalBus.Fire(SignalAnalyticsCustomSend{"castle_improved", EventData{{"building_name", id}}});
    int32_t levelPlayerVirtual = 0;
    // Incremented in the save data first, so the event carries the new value: a stored 4 becomes
    // 5, and 5 is sent. Without save data, 0 is sent.
    if (_gameData != nullptr)
        levelPlayerVirtual = ++_gameData->LevelPlayerVirtual;
    _signalBus.Fire(
        SignalAnalyticsCustomSend{"level_complete_advance", EventData{{"tag", EventValue::Enum("Build", 0)},
                                                                      {"level_player_virtual", levelPlayerVirtual},
                                                                      {"extra", "Build " + id}}});
}

void BuildTriggerZoneAddedReactiveSystem::ShowAnimation(GameEntity &entity, bool skipFirst) {
    BuildingView *view = ViewOf(entity);
    if (view != nullptr && view->HasGameObject()) {
        bool isFirst = true;
        for (LevelView *look : view->GetComponentsInChildren<LevelView>(true)) {
            // `skipFirst` spares only the first level view found; with three of them, the second
            // and third still get the trigger.
            if (!(isFirst && skipFirst))
                look->SetAnimationTriggerForAllRootInLevels(BuildingView::kTriggerBuild);
            isFirst = false;
        }
    }
    // Scheduled even when there was no view to animate. Unscaled time keeps the wait the same when
    // game time is slowed or paused, and the handle is kept so that Dispose can cancel the call.
    _navMeshUpdates.push_back(_scheduler.Delay(kNavMeshUpdateDelay, engine::TimeKind::Unscaled,
                                               [this] { _navMeshController.UpdateNavMeshNow(false); }));
}

// ---- restore ----

void BuildTriggerZoneAddedReactiveSystem::SetAccumulatedProgressAmount(GameEntity &entity, int32_t count,
                                                                       const std::string &currencyId) {
    // Without a build canvas the restored amount is not passed on to the payment.
    if (CanvasBuild *canvas = CanvasOf(entity))
        _payment.Restore(entity, *canvas, count, currencyId);
}

void BuildTriggerZoneAddedReactiveSystem::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    // The system and its payment share one save object, so changes made by either are seen by
    // both.
    _gameData = gameData;
    _payment.SetGameData(gameData);
}

ZonePayment::Prices BuildTriggerZoneAddedReactiveSystem::Prices(GameEntity &entity) const {
    BuildingView *view = ViewOf(entity);
    // No view or no data gives an empty list, which ShowPrice treats as nothing to show rather
    // than as an error.
    if (view == nullptr || view->BuildingData() == nullptr)
        return {};
    return view->BuildingData()->PricesBuild();
}

OcBuildTrigger *BuildTriggerZoneAddedReactiveSystem::TriggerOf(GameEntity &entity) {
    // Null when the component is absent or its reference is empty; callers that can run without a
    // trigger must check.
    return entity.hasBuildTrigger() ? entity.buildTrigger().Data.Get() : nullptr;
}

CanvasBuild *BuildTriggerZoneAddedReactiveSystem::CanvasOf(GameEntity &entity) {
    OcBuildTrigger *trigger = TriggerOf(entity);
    return trigger != nullptr ? trigger->GetCanvasBuild() : nullptr;
}

} // namespace game
