#pragma once
// Runs the build zones of buildings not built yet: shows them by the
// building's lock and unlock (after the camera visit where one is asked
// for), keeps the required-level sign, takes the build price piece by flying
// piece and builds the building when all is paid, at once or after its
// presentation.

#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/ZonePayment.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class SignalBus;
} // namespace engine

namespace game {

class CanvasBuild;
class GameConfig;
class GameContext;
struct GameDataVo;
class IBuildingsProvider;
class ICharactersController;
class ICurrencyController;
class ILocalizationProvider;
class INavMeshController;
class ISceneController;
class OcBuildTrigger;

class BuildTriggerZoneAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                                  public IBuildTriggerZoneAddedReactiveSystem,
                                                  public ISetLoadedData,
                                                  public engine::IInitializeSystem,
                                                  public engine::IDisposable {
public:
    static constexpr float kNavMeshUpdateDelay = 1.0f; // unscaled seconds after the build animation

    BuildTriggerZoneAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                        ICharactersController &charactersController,
                                        ICurrencyController &currencyController, GameConfig &gameConfig,
                                        ISceneController &sceneController, INavMeshController &navMeshController,
                                        IBuildingsProvider &buildingsProvider,
                                        ILocalizationProvider &localizationProvider, engine::Scheduler &scheduler);
    ~BuildTriggerZoneAddedReactiveSystem() override;
    using ReactiveSystem::Execute;

    // Subscribes to the level's preparation, level-ups and language changes.
    void Initialize() override;
    void Dispose() override;

    // IBuildTriggerZoneAddedReactiveSystem
    void Build(GameEntity &entity, bool skipFirstAnimation) override;
    void HideTriggerZone(GameEntity &entity) override;
    void SetAccumulatedProgressAmount(GameEntity &entity, int32_t count, const std::string &currencyId) override;
    void ShowAnimation(GameEntity &entity, bool skipFirst) override;

    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void Wire(GameEntity &entity);
    void OnUnlock(GameEntity &entity);
    void ShowTriggerZone(GameEntity &entity);
    void ShowPrice(GameEntity &entity);
    void ShowRequiredLevel(GameEntity &entity);
    void RefreshRequiredLevels();
    void StartPayment(GameEntity &entity, engine::Collider *collider);
    void StopPayment(GameEntity &entity);
    void CompleteConstruction(GameEntity &entity);
    void ShowAdOrRateUs(GameEntity &entity);
    void SendBuildAnalytics(GameEntity &entity);
    ZonePayment::Prices Prices(GameEntity &entity) const;
    static OcBuildTrigger *TriggerOf(GameEntity &entity);
    static CanvasBuild *CanvasOf(GameEntity &entity);

    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    ICurrencyController &_currencyController;
    GameConfig &_gameConfig;
    ISceneController &_sceneController;
    INavMeshController &_navMeshController;
    IBuildingsProvider &_buildingsProvider;
    ILocalizationProvider &_localizationProvider;
    engine::Scheduler &_scheduler;
    ZonePayment _payment;
    engine::EntityRef<GameEntity> _entityTriggerActive; // the build zone activated last
    engine::ObjectRef<engine::Collider> _colliderTriggerActive;
    bool _isLevelPrepareComplete = false;
    std::shared_ptr<GameDataVo> _gameData;
    engine::CompositeDisposable _disposable;
    std::vector<engine::CallHandle> _navMeshUpdates; // cancelled on dispose
};

} // namespace game
