#pragma once
// The hint arrow of the main level without missions: one screen-edge marker
// at the next thing to build, the town hall's upgrade zone while it shows,
// else the unbuilt, unlocked building nearest to the castle.

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <memory>
#include <vector>

namespace engine {
class SceneManager;
class SignalBus;
class Transform;
} // namespace engine

namespace game {

class GameConfig;
class GameEntity;
class IBuildingsController;
class IBuildingsProvider;
class ISceneController;
class ITargetIndicatorsController;
class IUiBattleActivateMapViewPresenter;
class IUpgradeTriggerZoneInitializeSystem;
class TargetIndicatorUnlockView;
class TriggerZone;
class TutorialSceneController;

// One candidate building and its marker.
struct BuildingArrow {
    GameEntity *Entity = nullptr;
    engine::ObjectRef<TargetIndicatorUnlockView> Indicator; // may be absent
    bool HasIndicator = false;                              // asked for; may wait for its zone
};

class BuildingArrowNavigationController final : public engine::IInitializable, public engine::IDisposable {
public:
    // `scenes` finds the level's tutorial; `mapPresenter` may be absent.
    BuildingArrowNavigationController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                      IBuildingsController &buildingsController, ISceneController &sceneController,
                                      IUiBattleActivateMapViewPresenter *mapPresenter,
                                      IBuildingsProvider &buildingsProvider,
                                      ITargetIndicatorsController &targetIndicatorsController,
                                      IUpgradeTriggerZoneInitializeSystem &upgradeTriggerZoneInitializeSystem,
                                      engine::SceneManager *scenes = nullptr);

    // Nothing on a travel level, with missions on or with the arrow off.
    void Initialize() override;
    void Dispose() override;

    // For tests: the arrows in the order first seen, and the chosen one.
    const std::vector<std::shared_ptr<BuildingArrow>> &Arrows() const { return _targetIndicators; }
    const BuildingArrow *Priority() const { return _priority.get(); }

private:
    void StartGuidance();
    void UpdateArrow();
    void CollectCandidates();
    std::shared_ptr<BuildingArrow> ArrowOf(const GameEntity *entity) const;
    std::shared_ptr<BuildingArrow> Choose();
    void Remove(const std::shared_ptr<BuildingArrow> &arrow);
    void RemoveOf(const GameEntity *entity);
    engine::Transform *TargetOf(GameEntity &entity, TriggerZone *&waitZone) const;
    void WaitForZone(TriggerZone &zone, const std::shared_ptr<BuildingArrow> &arrow, engine::Transform &target);
    void ShowActive(bool value);

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    IBuildingsController &_buildingsController;
    ISceneController &_sceneController;
    IUiBattleActivateMapViewPresenter *_mapPresenter;
    IBuildingsProvider &_buildingsProvider;
    ITargetIndicatorsController &_targetIndicatorsController;
    IUpgradeTriggerZoneInitializeSystem &_upgradeTriggerZoneInitializeSystem;
    engine::SceneManager *_scenes;

    bool _isLevelStart = false;
    std::vector<GameEntity *> _unlockBuildings;
    std::vector<std::shared_ptr<BuildingArrow>> _targetIndicators;
    std::shared_ptr<BuildingArrow> _priority;
    engine::ObjectRef<TutorialSceneController> _tutorialSceneController;
    engine::CompositeDisposable _disposable;
};

} // namespace game
