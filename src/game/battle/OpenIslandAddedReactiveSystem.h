#pragma once
// Closed islands of a travel level: when an island's opening building is seen
// at level 1 the island is switched on, and what that made active (collectables,
// chest spots, buildings, characters) is registered with the level's services
// as the loader did for the rest of the scene. Opening may end the battle at
// once when nothing hostile is left.

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/ReactiveSystem.h"

#include <vector>

namespace engine {
class SceneManager;
class Scope;
} // namespace engine

namespace game {

class GameContext;
class IBuildingsController;
class ICharactersController;
class ICollectedResourceController;
class IDataLoadController;
class IGameDataController;
class INavMeshController;
class OcOpenIsland;
struct SceneLoadedDto;

class OpenIslandAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity> {
public:
    // `diContainer` is the level scope: it injects the late objects.
    OpenIslandAddedReactiveSystem(GameContext &context, IDataLoadController &dataLoadController,
                                  ICharactersController &charactersController,
                                  IBuildingsController &buildingsController, INavMeshController &navMeshController,
                                  IGameDataController &gameDataController, engine::Scope &diContainer,
                                  ICollectedResourceController &collectedResourceController,
                                  engine::SceneManager &scenes);
    using ReactiveSystem::Execute;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void LinkCastle(OcOpenIsland &island);
    void CheckOpen(GameEntity &entity);
    void OpenIsland(OcOpenIsland &island);
    void RegisterCollectables(SceneLoadedDto &sceneData);
    void RegisterChestSpots(SceneLoadedDto &sceneData);
    void RegisterBuildings(SceneLoadedDto &sceneData);
    void RegisterCharacters(SceneLoadedDto &sceneData);

    IDataLoadController &_dataLoadController;
    ICharactersController &_charactersController;
    IBuildingsController &_buildingsController;
    INavMeshController &_navMeshController;
    IGameDataController &_gameDataController;
    engine::Scope &_diContainer;
    ICollectedResourceController &_collectedResourceController;
    engine::SceneManager &_scenes;
};

} // namespace game
