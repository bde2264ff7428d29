#pragma once
// Keeps the scene inventory up to date after the level has started: after
// any building level-up it looks once, in that frame's late phase, for
// objects the level-up activated (enemies, collectables, chest spots,
// buildings), adds the new ones and drops the ones no longer active. New
// buildings are injected, handed to the buildings service and restored, and
// the navigation mesh is updated a frame later.

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

namespace engine {
class SceneManager;
class Scope;
class SignalBus;
} // namespace engine

namespace game {

class BuildingView;
class CollectedResource;
class IBuildingsController;
class ICharactersController;
class IDataLoadController;
class IGameDataController;
class INavMeshController;
class RwChestPlacement;
struct SceneLoadedDto;

class SceneResourceController final : public engine::IInitializable,
                                      public engine::ILateTickable,
                                      public engine::IDisposable {
public:
    // `diContainer` is the level scope: it injects late buildings, and its
    // scheduler runs the mesh update of the next frame.
    SceneResourceController(engine::SignalBus &signalBus, engine::Scope &diContainer,
                            IDataLoadController &dataLoadController, ICharactersController &charactersController,
                            IGameDataController &gameDataController, IBuildingsController &buildingsController,
                            INavMeshController &navMeshController, engine::SceneManager &scenes);
    ~SceneResourceController() override;

    void Initialize() override;
    void LateTick() override;
    void Dispose() override;

    // The four steps, in this order.
    void CheckResources();
    void PrepareEnemyCharacters(SceneLoadedDto &sceneData);
    void CheckCollectedResource(SceneLoadedDto &sceneData);
    void CheckRwChests(SceneLoadedDto &sceneData);
    void PrepareBuildings(SceneLoadedDto &sceneData);

private:
    bool IsDestroyedBuilding(const BuildingView &building) const;
    void InjectBuilding(BuildingView &building);
    void RestoreState(BuildingView &building);

    engine::SignalBus &_signalBus;
    engine::Scope &_diContainer;
    IDataLoadController &_dataLoadController;
    ICharactersController &_charactersController;
    IGameDataController &_gameDataController;
    IBuildingsController &_buildingsController;
    INavMeshController &_navMeshController;
    engine::SceneManager &_scenes;
    engine::CompositeDisposable _disposable;
    std::vector<engine::ObjectRef<CollectedResource>> _hiddenCollectedResource;
    std::vector<engine::ObjectRef<RwChestPlacement>> _hiddenRwChests;
    bool _needCheckResources = false;
    std::vector<BuildingView *> _newBuildings;
    engine::CallHandle _navMeshUpdate;
};

} // namespace game
