#pragma once
// Buildings as battle targets: when a building becomes a target it gets its
// health bar and its hits are applied; at zero health the building falls,
// pulling its linked buildings down with it, raising the buildings it
// unlocks, paying its reward and leaving its remains and collapse behind.

#include "game/battle/IBuildTargetAddedReactiveSystem.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/kernel/Scheduler.h"

#include <vector>

namespace engine {
class SceneObject;
class SignalBus;
class Time;
} // namespace engine

namespace game {

struct DamageData;
class GameContext;
class ICharactersController;
class ICurrencyController;
class INavMeshController;
class IUiCharactersIndicatorViewPresenter;
class OcBuildingTarget;
class PoolController;

class BuildTargetAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                             public IBuildTargetAddedReactiveSystem,
                                             public engine::IDisposable {
public:
    static constexpr int kMaxLootPiles = 10;

    // `indicators` may be null (a level without the indicator layer).
    BuildTargetAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                   ICharactersController &charactersController, ICurrencyController &currencyController,
                                   INavMeshController &navMeshController, PoolController &poolController,
                                   IUiCharactersIndicatorViewPresenter *indicators, engine::Scheduler &scheduler,
                                   engine::Time &time);
    ~BuildTargetAddedReactiveSystem() override;
    using ReactiveSystem::Execute;

    // Cancels the mesh rebuilds still to come.
    void Dispose() override;

    // IBuildTargetAddedReactiveSystem
    void SpawnNonDestroyedPrefab(GameEntity &entity) override;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void BindRewardCurrencies(OcBuildingTarget &target);
    void OnApplyDamage(const engine::EntityRef<GameEntity> &ref, const DamageData &damageData);
    void PlayHitAnimation(GameEntity &entity, const OcBuildingTarget &target);
    void Destroy(GameEntity &entity, OcBuildingTarget &target);
    void KillGuards(const OcBuildingTarget &target);
    void DestroyLinkedBuildings(const OcBuildingTarget &target);
    void LevelUpBuildings(const OcBuildingTarget &target);
    void GiveReward(GameEntity &entity, const OcBuildingTarget &target);
    void SpawnDestroyedPrefab(GameEntity &entity, const OcBuildingTarget &target);
    void FinishDestroy(GameEntity &entity);
    bool IsFalling(const OcBuildingTarget &target) const;
    // A copy with the original's world position, forward and local scale.
    engine::SceneObject *Place(const engine::SceneObject &original);

    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    ICurrencyController &_currencyController;
    INavMeshController &_navMeshController;
    PoolController &_poolController;
    IUiCharactersIndicatorViewPresenter *_indicators;
    engine::Scheduler &_scheduler;
    engine::Time &_time;
    // Targets whose destruction has begun: linked buildings that list each
    // other would otherwise pull each other down without end.
    std::vector<const OcBuildingTarget *> _falling;
    int _destroyDepth = 0;
    std::vector<engine::CallHandle> _navMeshBuilds; // cancelled on dispose
};

} // namespace game
