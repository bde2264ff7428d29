#include "game/core/level/SceneResourceController.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/RwChestPlacement.h"

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <type_traits>

namespace game {
namespace {

constexpr const char *kOwner = "SceneResourceController";

template <class T> bool IsListed(const std::vector<engine::ObjectRef<T>> &list, const T *item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::ObjectRef<T> &entry) { return entry == item; });
}

// Adds the active objects the list lacks, then moves the entries whose
// object is no longer active in the hierarchy (or is gone) into `hidden`.
template <class T>
void SyncWithScene(std::vector<engine::ObjectRef<T>> &listed, std::vector<engine::ObjectRef<T>> &hidden,
                   const std::vector<T *> &active) {
    hidden.clear();
    for (T *item : active) {
        if (!IsListed(listed, item))
            listed.emplace_back(item);
    }
    for (const auto &entry : listed) {
        if (!entry || !entry->GameObject().ActiveInHierarchy())
            hidden.push_back(entry);
    }
    std::erase_if(listed,
                  [](const engine::ObjectRef<T> &entry) { return !entry || !entry->GameObject().ActiveInHierarchy(); });
}

// Views are not scene components; their carriers answer for them.
template <class T> std::vector<T *> ActiveSideObjects(const engine::SceneManager &scenes) {
    std::vector<T *> found;
    for (ISceneSide<T> *side : scenes.FindObjectsOfType<ISceneSide<T>>()) {
        if (T *object = side->SceneSideOf())
            found.push_back(object);
    }
    return found;
}

// A building's saved-record key; before injection the view has not read it yet.
std::string GuidOf(const BuildingView &building) {
    if (!building.guid.empty() || building.GameObject() == nullptr)
        return building.guid;
    return building.GameObject()->MapGuid().value_or(std::string());
}

} // namespace

SceneResourceController::SceneResourceController(engine::SignalBus &signalBus, engine::Scope &diContainer,
                                                 IDataLoadController &dataLoadController,
                                                 ICharactersController &charactersController,
                                                 IGameDataController &gameDataController,
                                                 IBuildingsController &buildingsController,
                                                 INavMeshController &navMeshController, engine::SceneManager &scenes)
    : _signalBus(signalBus), _diContainer(diContainer), _dataLoadController(dataLoadController),
      _charactersController(charactersController), _gameDataController(gameDataController),
      _buildingsController(buildingsController), _navMeshController(navMeshController), _scenes(scenes) {}

SceneResourceController::~SceneResourceController() {
    Dispose();
}

void SceneResourceController::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalBuildingLevelUp>().Subscribe([this] { _needCheckResources = true; }));
}

void SceneResourceController::LateTick() {
    if (!_needCheckResources)
        return;
    CheckResources();
    _needCheckResources = false;
}

void SceneResourceController::Dispose() {
    _disposable.Dispose();
    _navMeshUpdate.Cancel();
}

void SceneResourceController::CheckResources() {
    SceneLoadedDto &sceneData = _dataLoadController.SceneLoadedData();
    PrepareEnemyCharacters(sceneData);
    CheckCollectedResource(sceneData);
    CheckRwChests(sceneData);
    PrepareBuildings(sceneData);
}

void SceneResourceController::PrepareEnemyCharacters(SceneLoadedDto &sceneData) {
    for (CharacterView *character : ActiveSideObjects<CharacterView>(_scenes)) {
        if (character == nullptr || !character->IsEnemy() || IsListed(sceneData.Characters, character))
            continue;
        sceneData.Characters.emplace_back(character);
        _charactersController.SpawnCharacterFromSaveData(*character);
    }
}

void SceneResourceController::CheckCollectedResource(SceneLoadedDto &sceneData) {
    SyncWithScene(sceneData.CollectedResources, _hiddenCollectedResource,
                  _scenes.FindObjectsOfType<CollectedResource>());
}

void SceneResourceController::CheckRwChests(SceneLoadedDto &sceneData) {
    SyncWithScene(sceneData.RwChestPlacements, _hiddenRwChests, _scenes.FindObjectsOfType<RwChestPlacement>());
}

void SceneResourceController::PrepareBuildings(SceneLoadedDto &sceneData) {
    _newBuildings.clear();
    for (BuildingView *building : ActiveSideObjects<BuildingView>(_scenes)) {
        if (building == nullptr || IsListed(sceneData.Buildings, building) || IsDestroyedBuilding(*building))
            continue;
        sceneData.Buildings.emplace_back(building);
        InjectBuilding(*building);
        _newBuildings.push_back(building);
    }
    if (_newBuildings.empty())
        return;
    _buildingsController.PrepareBuildings(_newBuildings);
    for (BuildingView *building : _newBuildings)
        RestoreState(*building);
    _navMeshUpdate.Cancel();
    _navMeshUpdate = _diContainer.GetScheduler().NextFrame([this] { _navMeshController.UpdateNavMeshNow(false); });
}

bool SceneResourceController::IsDestroyedBuilding(const BuildingView &building) const {
    const std::shared_ptr<GameDataVo> gameData = _gameDataController.CurrentGameData();
    if (!gameData || !gameData->LevelVo || !gameData->LevelVo->BuildingVo)
        return false;
    const auto *saved = gameData->LevelVo->BuildingVo->Find(GuidOf(building));
    return saved != nullptr && *saved != nullptr && (*saved)->IsDestroy;
}

void SceneResourceController::InjectBuilding(BuildingView &building) {
    // Through the building's registered class: the view's own code lives in the buildings module.
    const engine::InjectResult result = engine::Injectors::Shared().Inject<engine::Object>(_diContainer, building);
    if (result == engine::InjectResult::Unknown)
        engine::Log::ErrorF(kOwner, "building {0} has no injector", GuidOf(building));
}

void SceneResourceController::RestoreState(BuildingView &building) {
    GameEntity *entity = building.Entity();
    if (entity == nullptr) {
        engine::Log::ErrorF(kOwner, "building {0} has no entity after injection and is not restored", GuidOf(building));
        return;
    }
    const std::shared_ptr<GameDataVo> gameData = _gameDataController.CurrentGameData();
    if (gameData && gameData->LevelVo && gameData->LevelVo->BuildingVo) {
        const auto *saved = gameData->LevelVo->BuildingVo->Find(GuidOf(building));
        if (saved != nullptr && *saved != nullptr)
            _buildingsController.RestoreState(*entity, **saved);
    }
    _buildingsController.RestoreBuildingProgressData(*entity);
}

} // namespace game
