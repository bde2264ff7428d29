/*
 * Brings a level's buildings to their saved state, unlocks locked ones as their requirements are
 * met, and writes levels and destructions back to the save. SetLoadedData is the way in: it stores
 * the save data, runs the restore steps in a fixed order and ends with the nav mesh build, whose
 * callback starts the level. From Initialize on, signals drive the rest; an activation or a
 * level-up schedules an unlock pass for the next frame, and that pass compares required levels
 * with the active buildings. Most steps share the save data through Level() and the scene's view
 * lists through Buildings(), both of which may be empty before loading.
 */
#include "game/buildings/BuildingsController.h"

#include "game/battle/IBuildTargetAddedReactiveSystem.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/IUpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/characters/HitData.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ITargetBuildingProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/economy/production/ICollectionZoneAddedReactiveSystem.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "BuildingsController";

// A view without a definition counts as needing nothing, so PrepareBuildings does not lock it.
bool HasRequiredBuildings(const BuildingView &view) {
    return view.BuildingData() != nullptr && !view.BuildingData()->RequiredBuildings().empty();
}

// These zones are building views too, but their level is neither reset by PrepareBuildings nor
// written by SaveBuildingData.
bool IsCompleteLevelZone(const BuildingView &view) {
    return dynamic_cast<const CompleteLevelTriggerZone *>(&view) != nullptr;
}

// A view over a stand-in object (tests, tools) counts as shown.
bool IsActiveInHierarchy(const BuildingView &view) {
    // Goes through the base class because BuildingView's own GameObject() gives a pointer, while
    // the component's gives a reference.
    const engine::Component &component = view;
    return !component.HasGameObject() || component.GameObject().ActiveInHierarchy();
}

// Drops views whose object is gone and keeps the order of the rest, on which the "first match"
// lookups depend. The result is a snapshot of plain pointers, meant for use at once.
std::vector<BuildingView *> Live(const std::vector<engine::ObjectRef<BuildingView>> &views) {
    std::vector<BuildingView *> live;
    live.reserve(views.size());
    for (const auto &view : views) {
        if (BuildingView *alive = view.Get())
            live.push_back(alive);
    }
    return live;
}

// Null covers two cases, an entity without the component and a view already destroyed, so callers
// need a single test.
BuildingView *ViewOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

} // namespace

BuildingsController::BuildingsController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                         ICurrencyController &currencyController, IBuildingsProvider &buildingsProvider,
                                         ISceneController &sceneController,
                                         IBuildTriggerZoneAddedReactiveSystem &buildTriggerZoneAddedReactiveSystem,
                                         ITradeTentAddedReactiveSystem &tradeTentAddedReactiveSystem,
                                         IBuildTargetAddedReactiveSystem &buildTargetAddedReactiveSystem,
                                         IUpgradeTriggerZoneAddedReactiveSystem &upgradeTriggerZoneAddedReactiveSystem,
                                         ICollectionZoneAddedReactiveSystem &collectionZoneAddedReactiveSystem,
                                         INavMeshController &navMeshController,
                                         ITargetBuildingProvider &targetBuildingProvider, IPlayerService &playerService,
                                         ICharactersController &charactersController, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _gameConfig(gameConfig), _currencyController(currencyController),
      _buildingsProvider(buildingsProvider), _sceneController(sceneController),
      _buildTriggerZoneAddedReactiveSystem(buildTriggerZoneAddedReactiveSystem),
      _tradeTentAddedReactiveSystem(tradeTentAddedReactiveSystem),
      _buildTargetAddedReactiveSystem(buildTargetAddedReactiveSystem),
      _upgradeTriggerZoneAddedReactiveSystem(upgradeTriggerZoneAddedReactiveSystem),
      _collectionZoneAddedReactiveSystem(collectionZoneAddedReactiveSystem), _navMeshController(navMeshController),
      _targetBuildingProvider(targetBuildingProvider), _playerService(playerService),
      _charactersController(charactersController), _scheduler(scheduler) {}

// Runs the same teardown as the hook, so a controller destroyed without a Dispose call still drops
// its subscriptions and cancels its waiting passes.
BuildingsController::~BuildingsController() {
    Dispose();
}

engine::Observable<BuildingView *> BuildingsController::OnBuildingActivate() const {
    return onBuildingActivate.AsObservable();
}
// Raised by UnlockAndActivateBuilding, UnlockBuilding and CheckUnlockByComponent. UnlockBuilding
// raises it between Unlock(true) and Unlock(false); the other two raise it after Unlock(false).
engine::Observable<BuildingView *> BuildingsController::OnBuildingUnlock() const {
    return onBuildingUnlock.AsObservable();
}
engine::Observable<BuildingView *> BuildingsController::OnBuildingBuild() const {
    return onBuildingBuild.AsObservable();
}
engine::Observable<BuildingView *> BuildingsController::OnBuildingBuildPrepare() const {
    return onBuildingBuildPrepare.AsObservable();
}

// --- Hooks ---

void BuildingsController::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalBuildingActivate>().Subscribe([this](const SignalBuildingActivate &s) {
        if (s.Building != nullptr)
            BuildingActivate(*s.Building);
    }));
    _disposable.Add(_signalBus.GetStream<SignalBuildingBuild>().Subscribe([this](const SignalBuildingBuild &s) {
        if (s.Building != nullptr)
            BuildingBuild(*s.Building);
    }));
    _disposable.Add(
        _signalBus.GetStream<SignalBuildingBuildPrepare>().Subscribe([this](const SignalBuildingBuildPrepare &s) {
            if (s.Building != nullptr)
                BuildingBuildPrepare(*s.Building);
        }));
    _disposable.Add(_signalBus.GetStream<SignalBuildingLevelUp>().Subscribe([this](const SignalBuildingLevelUp &s) {
        if (s.Building != nullptr)
            BuildingLevelUp(*s.Building, s.IsRestore);
    }));
    // Destruction has two stages: its start marks the save record by guid, its completion recounts
    // the enemy buildings that are left.
    _disposable.Add(_signalBus.GetStream<SignalBuildingDestroyInProcess>().Subscribe(
        [this](const SignalBuildingDestroyInProcess &s) { BuildingDestroy(s.Guid); }));
    _disposable.Add(_signalBus.GetStream<SignalBuildingDestroyComplete>().Subscribe(
        [this](const SignalBuildingDestroyComplete &) { UpdateLeftEnemyBuildings(); }));
    ValidateDefinitions();
}

// The flag goes down first, because the nav mesh callback cannot be cancelled here and tests that
// flag before it touches the controller. The waiting passes are cancelled since their lambdas hold
// a plain this.
void BuildingsController::Dispose() {
    *_alive = false;
    _disposable.Dispose();
    for (engine::CallHandle &pass : _pendingPasses)
        pass.Cancel();
    _pendingPasses.clear();
}

// Reports bad amounts in the definitions but neither removes nor repairs them, so code that walks
// these amounts later still has to test for null. Indexes in the messages count from 0.
void BuildingsController::ValidateDefinitions() const {
    for (const UpgradeBuildingData *upgrade : _gameConfig.GetUpgradeBuildingData()) {
        for (const auto &[level, step] : upgrade->ResourceLevels()) {
            for (const CurrencyAmountPtr &price : step.UpgradePrices()) {
                if (price == nullptr || !price->IsValid())
                    engine::Log::ErrorF(kOwner,
                                        "CheckUpgradeBuildingsData error price for upgrade data id : {0}; level {1}",
                                        upgrade->Id(), level);
            }
        }
    }
    for (const BuildingData *building : _gameConfig.GetBuildingData()) {
        const auto check = [&](const std::vector<CurrencyAmountPtr> &amounts, const char *pattern) {
            for (size_t i = 0; i < amounts.size(); ++i) {
                if (amounts[i] == nullptr || !amounts[i]->IsValid())
                    engine::Log::ErrorF(kOwner, pattern, building->Id(), i);
            }
        };
        check(building->PricesBuild(), "CheckBuildingsData error price for data id : {0}; index {1}");
        check(building->AddCurrencyOnBuild(),
              "CheckBuildingsData error addCurrencyAmount for data id : {0}; index {1}");
    }
}

// The order matters. PrepareBuildings sets levels to 0 and locks views, so it must come before the
// save is applied or it would wipe the restored levels. The rate check and the resumed builds read
// those levels, and the enemy count follows the saved destructions.
void BuildingsController::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    _gameData = gameData;
    PrepareBuildings(Buildings());
    LoadBuildingsFromSave();
    CheckRateUs();
    ResumeInterruptedBuilds();
    RestoreBallistaTimes();
    UpdateLeftEnemyBuildings();
    StartLevelWhenMeshIsBuilt();
}

// --- Level start ---

void BuildingsController::PrepareBuildings(const std::vector<BuildingView *> &buildings) {
    // Separate loops, so that all levels are reset and all locks set before the third loop raises
    // the first unlock event. Listeners then never meet a view that still waits for its lock.
    // Enemy buildings and level-completing zones keep the level they came with.
    for (BuildingView *view : buildings) {
        if (!IsCompleteLevelZone(*view) && !view->IsEnemy())
            view->SetLevel(0);
    }
    for (BuildingView *view : buildings) {
        if (HasRequiredBuildings(*view))
            view->Lock();
    }
    for (BuildingView *view : buildings) {
        if (HasRequiredBuildings(*view))
            continue;
        if (view->ActivateOnStart())
            UnlockAndActivateBuilding(*view);
        else
            LoadLevelSavedBuilding(*view);
    }
    // The unlock passes scheduled here run in the next frame, after SetLoadedData has applied the
    // save, so they compare requirements with restored levels and not with the zeros set above.
    for (BuildingView *view : buildings) {
        if (!view->IsLocked())
            BuildingActivate(*view);
    }
    for (const BuildingView *view : buildings)
        LogMissingRequiredBuildings(*view);
}

void BuildingsController::LogMissingRequiredBuildings(const BuildingView &view) const {
    if (view.BuildingData() == nullptr)
        return;
    // Worth a message because UnlockBuildings treats a row without a building as unmet, which
    // keeps the whole building locked there.
    for (const RequiredBuildingData &row : view.BuildingData()->RequiredBuildings()) {
        if (row.Building == nullptr)
            engine::Log::Error(kOwner,
                               "potential error : not set requiredBuilding for building " + view.BuildingData()->Id());
    }
}

void BuildingsController::LoadBuildingsFromSave() {
    _allBuildingsCache = _buildingsProvider.GetAllBuildings();
    LevelVo *level = Level();
    if (level != nullptr && level->BuildingVo != nullptr) {
        for (const auto &[guid, saved] : *level->BuildingVo) {
            if (saved == nullptr)
                continue;
            auto found = std::find_if(_allBuildingsCache.begin(), _allBuildingsCache.end(), [&](GameEntity *entity) {
                const BuildingView *view = ViewOf(*entity);
                return view != nullptr && view->Guid() == guid;
            });
            if (found == _allBuildingsCache.end())
                continue;
            // Tested before the level, so a record marked destroyed has its level ignored.
            if (saved->IsDestroy) {
                DestroyBuildingFromSave(**found);
            } else if (saved->Level < 0) {
                // A damaged record: the building starts unbuilt; the record
                // changes only at its next save.
                engine::Log::ErrorF(kOwner, "LoadBuildingsFromSave error level {0} below 0 for guid {1}; read as 0",
                                    saved->Level, guid);
                BuildingVo unbuilt = *saved;
                unbuilt.Level = 0;
                RestoreState(**found, unbuilt);
            } else {
                RestoreState(**found, *saved);
            }
        }
    }
    // Covers entities without a saved record too, and waits until the loop above is done, because
    // the upgrade progress is looked up for the building's restored level.
    for (GameEntity *entity : _allBuildingsCache)
        RestoreBuildingProgressData(*entity);
}

// Reads the level after the save has been applied, so the popup appears while loading a game in
// which that building already stands above level 0.
void BuildingsController::CheckRateUs() {
    if (!_gameConfig.IsRateUsEnabled())
        return;
    const BuildingView *view = GetBuildingById(_gameConfig.BuildingBuildIdRateUs()->Id());
    if (view != nullptr && view->Level() > 0)
        sdk::Vexolt::showRateUsPopup();
}

// BuildingBuildPrepare lists a guid and BuildingBuild takes it off, so a guid still listed after
// loading belongs to a build that was prepared but not finished. The level test passes over a
// building that the save or a carried level has already raised above 0.
void BuildingsController::ResumeInterruptedBuilds() {
    LevelVo *level = Level();
    if (level == nullptr || level->BuildingBuildPrepare == nullptr)
        return;
    const std::vector<std::string> guids = *level->BuildingBuildPrepare; // the build removes its own entry
    for (const std::string &guid : guids) {
        BuildingView *view = _buildingsProvider.GetBuildingViewByGuid(guid);
        if (view != nullptr && view->Level() == 0 && view->Entity() != nullptr)
            _buildTriggerZoneAddedReactiveSystem.Build(*view->Entity(), false);
    }
}

// Times are matched by the guid of the view; a ballista without a saved time is left as it is.
void BuildingsController::RestoreBallistaTimes() {
    LevelVo *level = Level();
    if (level == nullptr || level->BallistasLastUsedTime == nullptr)
        return;
    for (GameEntity *entity : _buildingsProvider.GetBallista()) {
        const BuildingView *view = ViewOf(*entity);
        OcBallista *ballista = entity->ballista().Data.Get();
        if (view == nullptr || ballista == nullptr)
            continue;
        if (const DateTime *time = level->BallistasLastUsedTime->Find(view->Guid()))
            ballista->SetLastUsedTime(*time);
    }
}

void BuildingsController::StartLevelWhenMeshIsBuilt() {
    // The mesh build may finish after this controller is gone, so the callback holds a weak
    // reference to the shared flag. A failed lock means the controller was destroyed, and a false
    // flag means it was disposed; either way nothing is created and no level start is signalled.
    std::weak_ptr<bool> alive = _alive;
    _navMeshController.BuildNavMesh(
        [this, alive] {
            auto living = alive.lock();
            if (!living || !*living)
                return;
            // The characters come before the signal, so the level start is announced after their
            // creation has been requested.
            _charactersController.CreateCharactersFromSceneData();
            _signalBus.Fire(SignalLevelStart{_sceneController.CurrentLevelIndex()});
        },
        true);
}

// --- Carried levels, unlock and activation ---

bool BuildingsController::IsMarket(const BuildingView &view) {
    // The null test is needed: in a level without a market, a view without an entity would
    // otherwise compare null with null and pass for the market. IsCharacterUpgrade guards against
    // the same case.
    GameEntity *market = _buildingsProvider.GetMarketEntity();
    return market != nullptr && market == view.Entity();
}

bool BuildingsController::IsCharacterUpgrade(const BuildingView &view) {
    GameEntity *upgrade = _buildingsProvider.GetCharacterUpgradeEntity();
    return upgrade != nullptr && upgrade == view.Entity();
}

// The market and the character upgrade take their level from the game data and not from the
// level's own records. A carried level of 3 sets level 3 and makes the view active; 0 sets level 0
// and leaves its activity alone. True tells that the view is one of these two, even when the
// carried level is 0. It needs the game data, so SetLoadedData must have run.
bool BuildingsController::ApplyCarriedLevel(BuildingView &view) {
    int32_t carried = 0;
    if (IsMarket(view))
        carried = _gameData->LastMarketLevel;
    else if (IsCharacterUpgrade(view))
        carried = _gameData->LastCharacterUpgradeLevel;
    else
        return false;
    view.SetLevel(carried);
    if (carried > 0)
        view.SetIsActive(true);
    return true;
}

// Neither unlocks nor announces anything; an ordinary building is left untouched here and gets its
// level from LoadBuildingsFromSave.
void BuildingsController::LoadLevelSavedBuilding(BuildingView &view) {
    ApplyCarriedLevel(view);
}

// Activity and level are settled and the lock is taken off before the event, so listeners see the
// building in its final state.
void BuildingsController::UnlockAndActivateBuilding(BuildingView &view) {
    view.SetIsActive(true);
    LoadLevel(view);
    view.Unlock(false);
    onBuildingUnlock.OnNext(&view);
}

void BuildingsController::LoadLevel(BuildingView &view) {
    if (IsMarket(view)) {
        SetLoadedLevel(view, _gameData->LastMarketLevel);
    } else if (IsCharacterUpgrade(view)) {
        SetLoadedLevel(view, _gameData->LastCharacterUpgradeLevel);
    } else {
        LevelVo *level = Level();
        // A saved record wins, since RestoreState applies its level. LevelUp(0) is for buildings
        // the save does not know and that still stand at level 0.
        const bool saved = level != nullptr && level->BuildingVo != nullptr && level->BuildingVo->Contains(view.Guid());
        if (!saved && view.Level() == 0)
            view.LevelUp(0);
    }
}

// Unlike ApplyCarriedLevel, a carried level of 0 or less goes through LevelUp(0), while a positive
// one, say 4, is set directly.
void BuildingsController::SetLoadedLevel(BuildingView &view, int32_t lastLevel) {
    if (lastLevel <= 0)
        view.LevelUp(0);
    else
        view.SetLevel(lastLevel);
}

// On a travel level an activation is ignored altogether: no unlock pass is scheduled and listeners
// are not told.
void BuildingsController::BuildingActivate(BuildingView &view) {
    if (_sceneController.IsTravelLevel())
        return;
    ScheduleUnlockPass();
    onBuildingActivate.OnNext(&view);
}

// Finished handles are dropped first, or the list would grow with each activation and level-up
// until Dispose. The views are read when the pass runs, not now, so a view destroyed in between is
// left out.
void BuildingsController::ScheduleUnlockPass() {
    std::erase_if(_pendingPasses, [](const engine::CallHandle &pass) { return !pass.IsActive(); });
    _pendingPasses.push_back(_scheduler.NextFrame([this] { UnlockBuildings(Buildings()); }));
}

void BuildingsController::CheckUnlockBuildings() {
    UnlockBuildings(Buildings());
}

void BuildingsController::UnlockBuildings(const std::vector<BuildingView *> &buildings) {
    // One candidate per definition: the first locked view that carries it.
    std::vector<const BuildingData *> candidateData;
    std::vector<BuildingView *> candidates;
    for (BuildingView *view : buildings) {
        GameEntity *entity = view->Entity();
        // Buildings with the unlock component are left out because CheckUnlockByComponent opens
        // them by player level. A view that is hidden in the scene or has no entity cannot be a
        // candidate either.
        if (!view->IsLocked() || view->IsActive() || !HasRequiredBuildings(*view) || !IsActiveInHierarchy(*view) ||
            entity == nullptr || entity->hasUnlockByCastleLevelUp())
            continue;
        // Of several locked views with the same definition one is considered per pass; the next
        // gets its turn in a later pass, once the first no longer counts as locked.
        if (std::find(candidateData.begin(), candidateData.end(), view->BuildingData()) != candidateData.end())
            continue;
        candidateData.push_back(view->BuildingData());
        candidates.push_back(view);
    }
    // Taken once: a building activated during this pass counts only in a later one.
    std::vector<BuildingView *> providers;
    for (BuildingView *view : buildings) {
        if (view->IsActive())
            providers.push_back(view);
    }
    // Looks at the first active view of the required definition. For a row asking for level 2,
    // that view at level 2 or 3 meets it and at level 1 does not. With no active view of the
    // definition the row is unmet.
    const auto isMet = [&](const RequiredBuildingData &row) {
        if (row.Building == nullptr)
            return false;
        auto provider = std::find_if(providers.begin(), providers.end(),
                                     [&](const BuildingView *view) { return view->BuildingData() == row.Building; });
        return provider != providers.end() && (*provider)->Level() >= row.Level;
    };

    bool unlocked = false;
    for (BuildingView *view : candidates) {
        const auto &rows = view->BuildingData()->RequiredBuildings();
        if (!std::all_of(rows.begin(), rows.end(), isMet))
            continue;
        // These are activated and announced straight away, even while unlocks are blocked; the
        // block holds back just those that go through UnlockBuilding.
        if (view->ActivateOnStart()) {
            UnlockAndActivateBuilding(*view);
            unlocked = true;
            continue;
        }
        // The carried level is applied before the unlock, so a market is already at its level when
        // listeners hear of it. The lock is tested again afterwards, and a view no longer locked
        // by then is left alone.
        ApplyCarriedLevel(*view);
        if (view->IsLocked()) {
            UnlockBuilding(*view);
            unlocked = true;
        }
    }
    // One mesh update serves the whole pass. While unlocks are blocked it is left to
    // UnlockBlockedBuildings.
    if (unlocked && !_blockUnlockBuilding)
        _navMeshController.UpdateNavMeshNow(true);
}

// While blocked, a view stops halfway: Unlock(true) is done, but the event and Unlock(false) wait.
// UnlockBlockedBuildings later sends it through this method from the start, so Unlock(true) runs
// again for it. The queue holds plain pointers, so queued views must live until the block is
// lifted.
void BuildingsController::UnlockBuilding(BuildingView &view) {
    view.Unlock(true);
    if (_blockUnlockBuilding) {
        _blockedUnlockBuildings.push_back(&view);
        return;
    }
    onBuildingUnlock.OnNext(&view);
    view.Unlock(false);
}

void BuildingsController::UnlockBlockedBuildings() {
    // Must be cleared before the loop, or UnlockBuilding would put each waiting view back into the
    // queue instead of finishing it.
    _blockUnlockBuilding = false;
    // Taken out first: a listener that blocks again queues into a fresh list.
    std::vector<BuildingView *> waiting = std::move(_blockedUnlockBuildings);
    _blockedUnlockBuildings.clear();
    for (BuildingView *view : waiting)
        UnlockBuilding(*view);
    // Runs once after the whole batch, and also with nothing waiting, because passes during the
    // block may have activated buildings without updating the mesh.
    _navMeshController.UpdateNavMeshNow(true);
}

// Opens the buildings that UnlockBuildings leaves out. The player's level has to reach the
// required one: for a requirement of 5, level 5 opens the building and level 4 does not. A
// building already above level 0 is passed over.
void BuildingsController::CheckUnlockByComponent(GameEntity &building) {
    BuildingView *view = ViewOf(building);
    if (view == nullptr || !building.hasUnlockByCastleLevelUp() || view->Level() != 0)
        return;
    const OcUnlockByCastleLevelUp *unlock = building.unlockByCastleLevelUp().Data.Get();
    if (unlock == nullptr || _playerService.Player().Level().Value() < unlock->RequiredLevel())
        return;
    view->Unlock(false);
    onBuildingUnlock.OnNext(view);
}

// --- Progress restore ---

void BuildingsController::RestoreBuildingProgressData(GameEntity &building) {
    // Comes before the save is looked at, because the unlock depends on the player's level and
    // must happen even when there is no saved level data.
    CheckUnlockByComponent(building);
    BuildingView *view = ViewOf(building);
    LevelVo *level = Level();
    if (view == nullptr || level == nullptr)
        return;
    const std::string &guid = view->Guid();
    // Walks the prices of the definition and not the saved amounts, so a saved currency that is no
    // longer part of the price is ignored, and a price without a saved amount gets no call.
    if (building.hasBuildTrigger() && level->BuildZoneAccumulated != nullptr && view->BuildingData() != nullptr) {
        if (const CurrencyAmountsTable *paid = level->BuildZoneAccumulated->Find(guid); paid && *paid) {
            for (const CurrencyAmountPtr &price : view->BuildingData()->PricesBuild()) {
                if (const int32_t *amount = price ? (*paid)->Find(price->Id()) : nullptr)
                    _buildTriggerZoneAddedReactiveSystem.SetAccumulatedProgressAmount(building, *amount, price->Id());
            }
        }
    }
    if (building.hasUpgradeTrigger() && level->UpgradeZoneAccumulated != nullptr) {
        const CurrencyAmountsTable *paid = level->UpgradeZoneAccumulated->Find(guid);
        const UpgradeBuilding *step = nullptr;
        // The step is chosen by the building's current level, which is why levels are restored
        // first. HasDataForLevel fills in step and stands last in the condition, so step is read
        // only after that call has succeeded.
        if (paid != nullptr && *paid != nullptr && _upgradeTriggerZoneAddedReactiveSystem.CanUpgrade(building) &&
            view->UpgradeData() != nullptr && view->UpgradeData()->HasDataForLevel(view->Level(), step)) {
            for (const CurrencyAmountPtr &price : step->UpgradePrices()) {
                if (const int32_t *amount = price ? (*paid)->Find(price->Id()) : nullptr)
                    _upgradeTriggerZoneAddedReactiveSystem.SetAccumulatedProgressAmount(building, *amount, price->Id());
            }
        }
    }
    // The tent receives the saved table whole, without matching it against prices as the two zones
    // above do.
    if (building.hasTradeTent() && level->TradeTentCollectedZoneAccumulated != nullptr) {
        if (const CurrencyAmountsTable *filled = level->TradeTentCollectedZoneAccumulated->Find(guid);
            filled && *filled)
            _tradeTentAddedReactiveSystem.SetAccumulatedProgressAmount(building, *filled);
    }
    if (building.hasBuildingCollectionZone() && level->CollectionStockZone != nullptr) {
        if (const auto *stock = level->CollectionStockZone->Find(guid))
            _collectionZoneAddedReactiveSystem.SetCollectionStockZoneData(building, *stock);
    }
}

// --- Builds, level-ups, destruction ---

void BuildingsController::BuildingBuildPrepare(BuildingView &view) {
    // The guid is listed once however often the signal comes, and this entry is what lets
    // ResumeInterruptedBuilds pick the build up after a restart. The save is requested last, after
    // listeners have reacted.
    if (LevelVo *level = Level()) {
        if (level->BuildingBuildPrepare == nullptr)
            level->BuildingBuildPrepare = NewList<std::string>();
        auto &guids = *level->BuildingBuildPrepare;
        if (std::find(guids.begin(), guids.end(), view.Guid()) == guids.end())
            guids.push_back(view.Guid());
    }
    onBuildingBuildPrepare.OnNext(&view);
    _signalBus.Fire(SignalSaveGame{});
}

// The guid leaves the prepared list before the reward is granted and listeners are told, so
// whatever they trigger already sees the build as finished.
void BuildingsController::BuildingBuild(BuildingView &view) {
    if (LevelVo *level = Level(); level != nullptr && level->BuildingBuildPrepare != nullptr)
        std::erase(*level->BuildingBuildPrepare, view.Guid());
    GrantCurrencyOnBuild(view);
    onBuildingBuild.OnNext(&view);
}

void BuildingsController::GrantCurrencyOnBuild(BuildingView &view) {
    // The level test keeps the reward from a building that was announced as built but still stands
    // at 0; enemy buildings grant nothing.
    if (view.BuildingData() == nullptr || view.IsEnemy() || view.Level() < 1)
        return;
    for (const CurrencyAmountPtr &amount : view.BuildingData()->AddCurrencyOnBuild()) {
        if (amount == nullptr || !amount->IsValid())
            continue;
        if (amount->Currency()->HasXp()) {
            // Experience flies to the panel from the build zone, else from the building.
            GameEntity *entity = view.Entity();
            const OcBuildTrigger *zone =
                entity != nullptr && entity->hasBuildTrigger() ? entity->buildTrigger().Data.Get() : nullptr;
            // An object is checked for before its transform is asked for. If neither the zone nor
            // the building has one, root stays null and is passed on like that.
            engine::Transform *root = zone != nullptr && zone->HasGameObject() ? &zone->GetTransform() : nullptr;
            const engine::Component &component = view;
            if (root == nullptr && component.HasGameObject())
                root = &component.GetTransform();
            _currencyController.SpendToResourcePanel(amount, root);
        } else {
            _currencyController.AddCurrency(amount, true, false, false);
        }
    }
}

void BuildingsController::BuildingLevelUp(BuildingView &view, bool isRestore) {
    if (_sceneController.IsTravelLevel())
        return;
    // Needed for restored levels too, since they may meet another building's requirement. Writing
    // the record is skipped for them, because the level has just come from it.
    ScheduleUnlockPass();
    if (!isRestore)
        SaveBuildingData(view);
}

void BuildingsController::SaveBuildingData(BuildingView &view) {
    if (IsCompleteLevelZone(view))
        return;
    // The guid is the key of the record; without this test all buildings lacking one would share a
    // single entry.
    if (view.Guid().empty()) {
        const std::string name = view.GameObject() != nullptr ? view.GameObject()->Name() : std::string();
        engine::Log::Error(kOwner, "BuildingLevelUp error guid not set for building " + name +
                                       ", save data for this building skipped");
        return;
    }
    LevelVo *level = Level();
    if (level == nullptr)
        return;
    if (level->BuildingVo == nullptr)
        level->BuildingVo = NewTable<std::string, std::shared_ptr<game::BuildingVo>>();
    // Indexing adds an empty entry for a new guid, which is then filled. An existing record is
    // updated in place, so its IsDestroy mark is kept.
    auto &saved = (*level->BuildingVo)[view.Guid()];
    if (saved == nullptr)
        saved = std::make_shared<game::BuildingVo>();
    saved->Level = view.Level();
    saved->ShouldTransfer = view.BuildingData() != nullptr && view.BuildingData()->ShouldTransfer();
}

void BuildingsController::BuildingDestroy(const std::string &guid) {
    if (_sceneController.IsTravelLevel() || guid.empty())
        return;
    LevelVo *level = Level();
    if (level == nullptr)
        return;
    if (level->BuildingVo == nullptr)
        level->BuildingVo = NewTable<std::string, std::shared_ptr<game::BuildingVo>>();
    // A building that never levelled up has no record yet, so one is made here. The level in an
    // existing record stays as it was, which does no harm because loading tests IsDestroy first.
    auto &saved = (*level->BuildingVo)[guid];
    if (saved == nullptr)
        saved = std::make_shared<game::BuildingVo>();
    saved->IsDestroy = true;
    _signalBus.Fire(SignalSaveGame{});
}

// Also runs while loading, so a level whose list of enemy targets is empty signals at once. The
// signal is fired on each call that counts 0, so listeners may hear it more than once.
void BuildingsController::UpdateLeftEnemyBuildings() {
    _leftEnemyBuildings = static_cast<int32_t>(_targetBuildingProvider.GetEnemyTarget(true).size());
    if (_leftEnemyBuildings == 0)
        _signalBus.Fire(SignalBuildingDestroyAllEnemies{});
}

void BuildingsController::DestroyBuildingFromSave(GameEntity &building) {
    // The spawn is requested before the entity is marked destroyed. The save record already
    // carries the mark, so nothing is written back.
    if (building.hasBuildingTarget())
        _buildTargetAddedReactiveSystem.SpawnNonDestroyedPrefab(building);
    building.isDestroyed(true);
}

void BuildingsController::RestoreState(GameEntity &building, const BuildingVo &saved) {
    BuildingView *view = ViewOf(building);
    if (view == nullptr)
        return;
    view->RestoreState(saved);
    // A building restored above level 0 is already paid for, so its build zone goes away; at level
    // 0 the zone stays for the player to fill.
    if (saved.Level > 0 && building.hasBuildTrigger())
        _buildTriggerZoneAddedReactiveSystem.HideTriggerZone(building);
}

// --- Console and lookups ---

void BuildingsController::BuildAllBuildings() {
    // Works on a copy of the list, so builds that change the scene's own list do not disturb the
    // loop. Locks are not looked at: a locked building with a build trigger is built as well.
    for (BuildingView *view : Buildings()) {
        GameEntity *entity = view->Entity();
        if (!view->IsActive() && entity != nullptr && entity->hasBuildTrigger())
            _buildTriggerZoneAddedReactiveSystem.Build(*entity, false);
    }
}

void BuildingsController::DestroyAllEnemyBuildings() {
    const std::vector<OcBuildingTarget *> targets = _targetBuildingProvider.GetEnemyTarget(true); // a snapshot
    for (OcBuildingTarget *target : targets) {
        // Tested inside the loop, because an earlier kill may have destroyed a target further down
        // the snapshot. Damage equal to the current health, say 120 of 120, sends each one through
        // the normal damage path.
        GameEntity *entity = target->Entity();
        if (entity != nullptr && !entity->isDestroyed())
            target->ApplyDamage(DamageData{target->CurrentHealth(), nullptr});
    }
}

// Searches the scene's Buildings list, whereas GetBuildingByBuildingDataId searches BuildingsAll.
// Several views can share a definition; the first in list order is returned, or null when none
// matches.
BuildingView *BuildingsController::GetBuildingById(std::string_view id) {
    for (BuildingView *view : Buildings()) {
        if (view->BuildingData() != nullptr && view->BuildingData()->Id() == id)
            return view;
    }
    return nullptr;
}

BuildingView *BuildingsController::GetBuildingByBuildingDataId(std::string_view id) {
    for (BuildingView *view : BuildingsAll()) {
        if (view->BuildingData() != nullptr && view->BuildingData()->Id() == id)
            return view;
    }
    return nullptr;
}

// Builds a new list on every call and gives an empty one until scene data is present, so loops
// over it need no null test.
std::vector<BuildingView *> BuildingsController::Buildings() const {
    return _sceneData != nullptr ? Live(_sceneData->Buildings) : std::vector<BuildingView *>{};
}

std::vector<BuildingView *> BuildingsController::BuildingsAll() const {
    return _sceneData != nullptr ? Live(_sceneData->BuildingsAll) : std::vector<BuildingView *>{};
}

// Null before SetLoadedData has run or when the save holds no level, so callers test the result.
// The save data keeps ownership.
LevelVo *BuildingsController::Level() const {
    return _gameData != nullptr ? _gameData->LevelVo.get() : nullptr;
}

} // namespace game
