/*
 * Opens an island once its building stands at level 1 and brings the objects found in the scene
 * into the running level. When an entity gains its open-island component, Execute links the
 * castle's capture zone to the island, checks the level at once and checks again on each level
 * change. Opening activates the island and then registers collectables, chest spots, buildings and
 * characters, in that order. Each step compares the scene with the lists of the loaded scene data,
 * so that objects already known are not set up twice.
 */
#include "game/battle/OpenIslandAddedReactiveSystem.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcCastle.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/SceneInventory.h"
#include "game/core/save/LevelVo.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/monetisation/RwChestPlacement.h"

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {
namespace {

constexpr const char *kOwner = "OpenIslandAddedReactiveSystem";

BuildingView *ViewOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

OcOpenIsland *IslandOf(const GameEntity &entity) {
    return entity.hasOpenIsland() ? entity.openIsland().Data.Get() : nullptr;
}

// The zone the castle names itself wins; otherwise one on the castle's own scene object is taken.
// The object is tested first because GetComponent needs one.
CompleteLevelTriggerZone *CaptureZoneOf(OcCastle &castle) {
    if (CompleteLevelTriggerZone *zone = castle.CompleteLevelTriggerZone())
        return zone;
    return castle.HasGameObject() ? castle.GetComponent<CompleteLevelTriggerZone>() : nullptr;
}

} // namespace

OpenIslandAddedReactiveSystem::OpenIslandAddedReactiveSystem(
    GameContext &context, IDataLoadController &dataLoadController, ICharactersController &charactersController,
    IBuildingsController &buildingsController, INavMeshController &navMeshController,
    IGameDataController &gameDataController, engine::Scope &diContainer,
    ICollectedResourceController &collectedResourceController, engine::SceneManager &scenes)
    : ReactiveSystem(context.CreateCollector({GameMatcher::OpenIsland().Added()})),
      _dataLoadController(dataLoadController), _charactersController(charactersController),
      _buildingsController(buildingsController), _navMeshController(navMeshController),
      _gameDataController(gameDataController), _diContainer(diContainer),
      _collectedResourceController(collectedResourceController), _scenes(scenes) {}

// The collector reports an entity that gained the component, but by the time the batch runs it may
// have lost it or been destroyed, so the state is tested afresh.
bool OpenIslandAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasOpenIsland() && entity.hasBuildingView() && !entity.isDestroyed();
}

void OpenIslandAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        OcOpenIsland *island = IslandOf(*entity);
        BuildingView *view = ViewOf(*entity);
        if (island == nullptr || view == nullptr)
            continue;
        LinkCastle(*island);
        // The building may already be at level 1 when the component arrives, so the first check
        // does not wait for a level change.
        CheckOpen(*entity);
        // The subscription outlasts this pass, so it holds an EntityRef instead of a bare pointer
        // and resolves it on each change. It is tied to the lifetime of the view, the source of
        // the event.
        engine::EntityRef<GameEntity> ref(entity);
        view->OnLevelChange()
            .Subscribe([this, ref](int32_t) {
                if (GameEntity *alive = ref.Get(); alive != nullptr && !alive->isDestroyed())
                    CheckOpen(*alive);
            })
            .AddTo(view->Lifetime());
    }
}

void OpenIslandAddedReactiveSystem::LinkCastle(OcOpenIsland &island) {
    OcCastle *castle = island.Castle();
    CompleteLevelTriggerZone *zone = castle != nullptr ? CaptureZoneOf(*castle) : nullptr;
    if (zone == nullptr) {
        engine::Log::ErrorF(kOwner, "island {0} has no castle with a capture zone",
                            island.HasGameObject() ? island.GameObject().Name() : std::string());
        return;
    }
    // The link is made whether or not the island is open yet. An island without a zone is logged,
    // and Execute still goes on to check its level.
    zone->SetOpenIsland(&island);
}

// Only a building seen at exactly level 1 opens its island: one that skips
// to a higher level keeps it closed.
void OpenIslandAddedReactiveSystem::CheckOpen(GameEntity &entity) {
    OcOpenIsland *island = IslandOf(entity);
    BuildingView *view = ViewOf(entity);
    // IsActivate keeps the registration to one run per island, however often the level is
    // reported.
    if (island == nullptr || view == nullptr || island->IsActivate || view->Level() != 1)
        return;
    OpenIsland(*island);
}

void OpenIslandAddedReactiveSystem::OpenIsland(OcOpenIsland &island) {
    // Activation has to come before the registration: buildings and characters are searched for
    // among active objects, and those under a closed island would be missed.
    island.Activate(true);
    // Held by reference, so what the steps below add stays listed, and a later opening skips it.
    SceneLoadedDto &sceneData = _dataLoadController.SceneLoadedData();
    RegisterCollectables(sceneData);
    RegisterChestSpots(sceneData);
    RegisterBuildings(sceneData);
    RegisterCharacters(sceneData);
    // Comes last, so that the check runs with the island's characters already registered.
    _charactersController.CheckBattleComplete();
}

void OpenIslandAddedReactiveSystem::RegisterCollectables(SceneLoadedDto &sceneData) {
    // Their injection announces them to the collectables registry, which lists them.
    for (CollectedResource *resource :
         SceneInventory::Unlisted(sceneData.CollectedResources, _scenes.FindObjectsOfType<CollectedResource>())) {
        // An unknown type is logged and the loop carries on, so one such collectable does not hold
        // up the rest.
        if (engine::Injectors::Shared().Inject<engine::Component>(_diContainer, *resource) ==
            engine::InjectResult::Unknown)
            engine::Log::ErrorF(kOwner, "collectable {0} has no injector", resource->GameObject().Name());
    }
}

void OpenIslandAddedReactiveSystem::RegisterChestSpots(SceneLoadedDto &sceneData) {
    for (RwChestPlacement *spot :
         SceneInventory::Unlisted(sceneData.RwChestPlacements, _scenes.FindObjectsOfType<RwChestPlacement>())) {
        // Listing the spot keeps it out of the next Unlisted result, and with that from a second
        // CheckRwChest.
        sceneData.RwChestPlacements.emplace_back(spot);
        _collectedResourceController.CheckRwChest(*spot);
    }
}

void OpenIslandAddedReactiveSystem::RegisterBuildings(SceneLoadedDto &sceneData) {
    // The difference is worked out in full before the loop, which itself appends to the list being
    // compared.
    const std::vector<BuildingView *> added =
        SceneInventory::Unlisted(sceneData.Buildings, SceneInventory::ActiveSideObjects<BuildingView>(_scenes));
    for (BuildingView *building : added) {
        sceneData.Buildings.emplace_back(building);
        // Injection comes before the entity is read. A building without an entity or a saved
        // record stays as injection left it, though it is listed all the same.
        SceneInventory::InjectBuilding(_diContainer, *building, kOwner);
        GameEntity *entity = building->Entity();
        const BuildingVo *saved = SceneInventory::SavedBuilding(_gameDataController, *building);
        if (entity == nullptr || saved == nullptr)
            continue;
        // A record marked as destroyed takes this branch alone; the rest of its saved state is not
        // restored.
        if (saved->IsDestroy)
            _buildingsController.DestroyBuildingFromSave(*entity);
        else
            _buildingsController.RestoreState(*entity, *saved);
    }
    // One build after the loop covers all the added buildings, where a build inside it would
    // repeat the work for each. OpenIsland registers the characters afterwards, so they spawn
    // after this call.
    _navMeshController.BuildNavMesh({}, true);
}

// Unlike buildings, characters are not injected here but handed straight to the characters
// controller. As with chest spots, each is listed first, so another island opening later does not
// spawn it again.
void OpenIslandAddedReactiveSystem::RegisterCharacters(SceneLoadedDto &sceneData) {
    for (CharacterView *character :
         SceneInventory::Unlisted(sceneData.Characters, SceneInventory::ActiveSideObjects<CharacterView>(_scenes))) {
        sceneData.Characters.emplace_back(character);
        _charactersController.SpawnCharacterFromSaveData(*character);
    }
}

} // namespace game
