/*
 * Brings the level's shared scene lists in line with what is active after a building level-up. The
 * signal handler only raises a flag, and LateTick turns it into one pass over the SceneLoadedDto,
 * which is edited in place. Enemies and buildings are only ever added, while collectables and
 * chest spots are also moved out when they go inactive. New buildings go through a fixed sequence
 * of listing, injection, preparation as a batch and state restore, then a mesh update on the next
 * frame.
 */
#include "game/core/level/SceneResourceController.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/SceneInventory.h"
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

using SceneInventory::ActiveSideObjects;
using SceneInventory::GuidOf;
using SceneInventory::IsListed;

namespace {

constexpr const char *kOwner = "SceneResourceController";

// Adds the active objects the list lacks, then moves the entries whose
// object is no longer active in the hierarchy (or is gone) into `hidden`.
template <class T>
void SyncWithScene(std::vector<engine::ObjectRef<T>> &listed, std::vector<engine::ObjectRef<T>> &hidden,
                   const std::vector<T *> &active) {
    // `hidden` describes the latest pass alone. An object that becomes active again is no longer
    // in `listed`, so the loop below adds it back.
    hidden.clear();
    for (T *item : active) {
        // Checked against the growing list, so an object that occurs twice in `active` is still
        // added once.
        if (!IsListed(listed, item))
            listed.emplace_back(item);
    }
    // The copies must be taken before the erase below, which uses the same condition. With A
    // active, B inactive and C gone, `hidden` gets B and C and `listed` keeps A. The null test
    // comes first so that a gone object is not dereferenced.
    for (const auto &entry : listed) {
        if (!entry || !entry->GameObject().ActiveInHierarchy())
            hidden.push_back(entry);
    }
    std::erase_if(listed,
                  [](const engine::ObjectRef<T> &entry) { return !entry || !entry->GameObject().ActiveInHierarchy(); });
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
    // The subscription and the scheduled mesh update both capture `this`, so neither may outlive
    // the object.
    Dispose();
}

void SceneResourceController::Initialize() {
    // Several level-ups before the next LateTick set the same flag and so cost one scene search,
    // not one each.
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

// Takes in active enemies the list lacks; other characters are passed over. Each one is listed
// before it is spawned, so a later pass finds it there and does not spawn it a second time.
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

// Works in two stages: every new building is listed and injected first, then the whole batch goes
// to the buildings service, and only after that is state restored one by one. Buildings saved as
// destroyed are left off the list, so they are tested against the record again on each pass.
void SceneResourceController::PrepareBuildings(SceneLoadedDto &sceneData) {
    _newBuildings.clear();
    for (BuildingView *building : ActiveSideObjects<BuildingView>(_scenes)) {
        if (building == nullptr || IsListed(sceneData.Buildings, building) || IsDestroyedBuilding(*building))
            continue;
        sceneData.Buildings.emplace_back(building);
        InjectBuilding(*building);
        _newBuildings.push_back(building);
    }
    // With no new building, neither the service nor the navigation mesh is touched.
    if (_newBuildings.empty())
        return;
    _buildingsController.PrepareBuildings(_newBuildings);
    for (BuildingView *building : _newBuildings)
        RestoreState(*building);
    // Replaces an update still pending from an earlier pass, so at most one is scheduled from
    // here.
    _navMeshUpdate.Cancel();
    _navMeshUpdate = _diContainer.GetScheduler().NextFrame([this] { _navMeshController.UpdateNavMeshNow(false); });
}

// A building without an entry in the saved record counts as not destroyed and is therefore
// registered.
bool SceneResourceController::IsDestroyedBuilding(const BuildingView &building) const {
    const BuildingVo *saved = SceneInventory::SavedBuilding(_gameDataController, building);
    return saved != nullptr && saved->IsDestroy;
}

void SceneResourceController::InjectBuilding(BuildingView &building) {
    SceneInventory::InjectBuilding(_diContainer, building, kOwner);
}

// Needs the entity, so it must run after injection; a building without one is logged and skipped
// while the rest of the batch goes on. The saved entry is optional, but progress data is restored
// either way, and after the saved state.
void SceneResourceController::RestoreState(BuildingView &building) {
    GameEntity *entity = building.Entity();
    if (entity == nullptr) {
        engine::Log::ErrorF(kOwner, "building {0} has no entity after injection and is not restored", GuidOf(building));
        return;
    }
    if (const BuildingVo *saved = SceneInventory::SavedBuilding(_gameDataController, building))
        _buildingsController.RestoreState(*entity, *saved);
    _buildingsController.RestoreBuildingProgressData(*entity);
}

} // namespace game
