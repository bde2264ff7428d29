/*
 * Keeps the running state of a level's buildings in one service object: a flag and a list for
 * held-back unlocks, a stored count of enemy targets, four event streams and plain pointers into
 * the scene. Data arrives in a fixed order, the scene inventory through SetSceneData and then the
 * save through SetLoadedData, which starts the level. After that, signal handlers take in changes,
 * unlock passes run at once or on the next frame, and other code listens through the streams.
 */
#pragma once
// The building lifecycle of a level: prepares the scene's buildings when the
// saved game is applied, restores them from the level record, unlocks those
// whose required buildings stand, holds unlocks back during a camera
// presentation, records builds, level-ups and destructions, counts the enemy
// buildings left, and starts the level once the navigation mesh is built.
// Every change on a building goes through its BuildingView.

#include "game/buildings/IBuildingsController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
// Declared by name only, which is enough for the references, pointers and shared_ptr held here.
// Code that calls into these types must include their full headers.
class SignalBus;
}

namespace game {

class GameConfig;
class ICurrencyController;
class IBuildingsProvider;
class ISceneController;
class IBuildTriggerZoneAddedReactiveSystem;
class ITradeTentAddedReactiveSystem;
class IBuildTargetAddedReactiveSystem;
class IUpgradeTriggerZoneAddedReactiveSystem;
class ICollectionZoneAddedReactiveSystem;
class INavMeshController;
class ITargetBuildingProvider;
class IPlayerService;
class ICharactersController;
struct GameDataVo;
struct LevelVo;
struct SceneLoadedDto;

class BuildingsController final : public IBuildingsController,
                                  public ISceneDataLoad,
                                  public ISetLoadedData,
                                  public engine::IInitializable,
                                  public engine::IDisposable {
public:
    // The scheduler runs the next-frame work (unlock passes).
    BuildingsController(engine::SignalBus &signalBus, GameConfig &gameConfig, ICurrencyController &currencyController,
                        IBuildingsProvider &buildingsProvider, ISceneController &sceneController,
                        IBuildTriggerZoneAddedReactiveSystem &buildTriggerZoneAddedReactiveSystem,
                        ITradeTentAddedReactiveSystem &tradeTentAddedReactiveSystem,
                        IBuildTargetAddedReactiveSystem &buildTargetAddedReactiveSystem,
                        IUpgradeTriggerZoneAddedReactiveSystem &upgradeTriggerZoneAddedReactiveSystem,
                        ICollectionZoneAddedReactiveSystem &collectionZoneAddedReactiveSystem,
                        INavMeshController &navMeshController, ITargetBuildingProvider &targetBuildingProvider,
                        IPlayerService &playerService, ICharactersController &charactersController,
                        engine::Scheduler &scheduler);
    ~BuildingsController() override;

    // IBuildingsController
    int32_t LeftEnemyBuildings() const override { return _leftEnemyBuildings; }
    engine::Observable<BuildingView *> OnBuildingActivate() const override;
    engine::Observable<BuildingView *> OnBuildingUnlock() const override;
    engine::Observable<BuildingView *> OnBuildingBuild() const override;
    engine::Observable<BuildingView *> OnBuildingBuildPrepare() const override;
    void BuildAllBuildings() override;
    // Searches active buildings only, so an inactive building with this id is found by
    // GetBuildingByBuildingDataId and not here. With duplicate ids the first match wins.
    BuildingView *GetBuildingById(std::string_view id) override;
    void DestroyAllEnemyBuildings() override;
    void DestroyBuildingFromSave(GameEntity &building) override;
    void RestoreState(GameEntity &building, const BuildingVo &saved) override;
    bool BlockUnlockBuilding() const override { return _blockUnlockBuilding; }
    void SetBlockUnlockBuilding(bool value) override { _blockUnlockBuilding = value; }
    std::vector<BuildingView *> &GetBlockedUnlockBuilding() override { return _blockedUnlockBuildings; }
    void UnlockBlockedBuildings() override;
    void PrepareBuildings(const std::vector<BuildingView *> &buildings) override;
    void RestoreBuildingProgressData(GameEntity &building) override;
    BuildingView *GetBuildingByBuildingDataId(std::string_view id) override;
    // Runs the pass inside the call, whereas ScheduleUnlockPass leaves it to the scheduler for the
    // next frame.
    void CheckUnlockBuildings() override;

    // Hooks: the scene inventory, then the saved game, which starts the level.
    void SetSceneData(SceneLoadedDto &sceneData) override { _sceneData = &sceneData; }
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;
    void Initialize() override;
    void Dispose() override;

    // Unlocks and activates a building whose requirements hold (or that has none).
    void UnlockAndActivateBuilding(BuildingView &view);
    // This and the two methods below are public on the class but absent from IBuildingsController,
    // so a caller holding only the interface cannot reach them.
    void LoadLevel(BuildingView &view);
    void SetLoadedLevel(BuildingView &view, int32_t lastLevel);
    void UnlockBuilding(BuildingView &view);

private:
    // Signal handlers.
    void BuildingActivate(BuildingView &view);
    void BuildingBuild(BuildingView &view);
    void BuildingBuildPrepare(BuildingView &view);
    void BuildingLevelUp(BuildingView &view, bool isRestore);
    void BuildingDestroy(const std::string &guid);
    void UpdateLeftEnemyBuildings();

    // Level start.
    void LoadBuildingsFromSave();
    void CheckRateUs();
    void ResumeInterruptedBuilds();
    void RestoreBallistaTimes();
    // The mesh may finish after disposal, so its completion reads the shared _alive flag, which
    // outlives this object as long as the completion holds its own copy of the pointer.
    void StartLevelWhenMeshIsBuilt();
    void LoadLevelSavedBuilding(BuildingView &view);
    void LogMissingRequiredBuildings(const BuildingView &view) const;

    // Unlocks.
    void ScheduleUnlockPass();
    void UnlockBuildings(const std::vector<BuildingView *> &buildings);
    void CheckUnlockByComponent(GameEntity &building);
    // The carried level of the market or the character-upgrade building:
    // true when `view` is one of them.
    bool ApplyCarriedLevel(BuildingView &view);
    bool IsMarket(const BuildingView &view);
    bool IsCharacterUpgrade(const BuildingView &view);

    void SaveBuildingData(BuildingView &view);
    void GrantCurrencyOnBuild(BuildingView &view);
    void ValidateDefinitions() const;

    // Returned by value, so a caller walks its own list of pointers and changes to the source list
    // do not disturb the loop. The views themselves are not copied.
    std::vector<BuildingView *> Buildings() const;
    std::vector<BuildingView *> BuildingsAll() const;
    LevelVo *Level() const;

    // LeftEnemyBuildings returns this number without counting, so it is only as fresh as the last
    // update. It starts at 0, which before the first count looks the same as a level with no enemy
    // targets left.
    int32_t _leftEnemyBuildings = 0;
    // The four subjects stay private and leave the class as Observables, so outsiders can
    // subscribe but only this class can emit.
    engine::Subject<BuildingView *> onBuildingActivate;
    engine::Subject<BuildingView *> onBuildingUnlock;
    engine::Subject<BuildingView *> onBuildingBuild;
    engine::Subject<BuildingView *> onBuildingBuildPrepare;
    // The services are held by reference and not owned: each must outlive this object, and the
    // class cannot be assigned.
    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    IBuildingsProvider &_buildingsProvider;
    ISceneController &_sceneController;
    IBuildTriggerZoneAddedReactiveSystem &_buildTriggerZoneAddedReactiveSystem;
    ITradeTentAddedReactiveSystem &_tradeTentAddedReactiveSystem;
    IBuildTargetAddedReactiveSystem &_buildTargetAddedReactiveSystem;
    IUpgradeTriggerZoneAddedReactiveSystem &_upgradeTriggerZoneAddedReactiveSystem;
    ICollectionZoneAddedReactiveSystem &_collectionZoneAddedReactiveSystem;
    INavMeshController &_navMeshController;
    ITargetBuildingProvider &_targetBuildingProvider;
    IPlayerService &_playerService;
    ICharactersController &_charactersController;
    engine::Scheduler &_scheduler;
    // Null until SetSceneData stores the address of the caller's record. Nothing is copied, so
    // that record must stay alive for as long as it is read here.
    SceneLoadedDto *_sceneData = nullptr;
    std::shared_ptr<GameDataVo> _gameData;
    // Declared after the subjects, so it is destroyed before them, as members go in reverse order.
    engine::CompositeDisposable _disposable;
    std::vector<GameEntity *> _allBuildingsCache;
    // Clearing this flag releases nothing by itself. If two unlocks are held back and
    // SetBlockUnlockBuilding(false) is called, both stay in the list until UnlockBlockedBuildings
    // runs.
    bool _blockUnlockBuilding = false;
    // GetBlockedUnlockBuilding hands out this very list, so a caller's edits change what is
    // waiting. The pointers do not keep their views alive.
    std::vector<BuildingView *> _blockedUnlockBuildings;
    // A list because more than one deferred pass can be outstanding at a time.
    std::vector<engine::CallHandle> _pendingPasses;
    // Read by the mesh completion, which may come after disposal.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
