/*
 * Works in two stages. On the scene's first frame OnStart takes the inventory and, if no
 * SceneContext exists yet, loads the services scene. Construct later receives the services,
 * resolves the configured starting resources and subscribes to the signal that grants them. Until
 * then the service pointers are null, which the methods that can run earlier check for. The
 * authoring helpers at the end work on the scene's roots, the last inventory or the navigation
 * mesh service.
 */
#include "game/core/scenes/LevelSceneConfig.h"

#include "game/battle/MapGuid.h"
#include "game/battle/MapGuidAuthoring.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/ProductionZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/PrefsKeys.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/RwChestPlacement.h"

#include "engine/di/Injectors.h"
#include "engine/di/SceneContext.h"
#include "engine/kernel/InvariantText.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <map>

namespace game {
namespace {

constexpr const char *kOwner = "LevelSceneConfig";

// Names ordered as a culture-aware compare does: letters first without
// regard to case, then lower case before upper case.
bool NameLess(const std::string &a, const std::string &b) {
    // Decides alone unless the names differ at most in case; past this line both have the same
    // length, so one index serves both.
    if (const int order = engine::CompareIgnoreCaseAscii(a, b); order != 0)
        return order < 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // "ab" against "Ab" differs first at index 0, where 'a' is lower case, so "ab" comes
        // first.
        if (a[i] != b[i])
            return engine::IsLowerAscii(a[i]);
    }
    // Identical names are not less than each other, as the sort's strict ordering demands.
    return false;
}

// Finds objects that are not components themselves by asking the components that carry them; a
// carrier that has no object yet is left out.
template <class T> std::vector<T *> SideObjects(const engine::Scene &scene, bool includeInactive) {
    std::vector<T *> found;
    for (ISceneSide<T> *side : scene.FindObjectsOfType<ISceneSide<T>>(includeInactive)) {
        if (T *object = side->SceneSideOf())
            found.push_back(object);
    }
    return found;
}

template <class T> std::vector<engine::ObjectRef<T>> Refs(const std::vector<T *> &objects) {
    return std::vector<engine::ObjectRef<T>>(objects.begin(), objects.end());
}

} // namespace

void LevelSceneConfig::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<StartingResource>("StartingResource")
        .Field("currency", &StartingResource::currency)
        .Field("amount", &StartingResource::amount);
    registry.Type<LevelSceneConfig>("LevelSceneConfig")
        .Field("startingResources", &LevelSceneConfig::startingResources)
        .Field("isTutorialScene", &LevelSceneConfig::isTutorialScene);
    engine::Injectors::Shared().Register<LevelSceneConfig>();
}

void LevelSceneConfig::Construct(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                                 IGameDataController &gameDataController, INavMeshController &navMeshController,
                                 ICharactersController &charactersController) {
    // Has to be set before ResolveStartingResources, which looks up each currency through it.
    _currencyController = &currencyController;
    _gameDataController = &gameDataController;
    _navMeshController = &navMeshController;
    _charactersController = &charactersController;
    ResolveStartingResources();
    // Drops the subscription of an earlier injection, so a repeated Construct does not leave two
    // handlers.
    _disposable.Clear();
    _disposable.Add(signalBus.GetStream<SignalLevelPrepareComplete>().Subscribe([this] { AddStartingResources(); }));
}

void LevelSceneConfig::OnStart() {
    // Taken before the services scene is requested, so the inventory is filled by the time the
    // level scope is built from it.
    MakeInventory();
    engine::SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return;
    // "game" brings the container that builds the level scope.
    if (scenes->FindObjectOfType<engine::SceneContext>(true) == nullptr) {
        // Additive, because a single-mode load would unload the level scene this object belongs
        // to.
        scenes->LoadScene(PrefsKeys::GameLogicScenePrefix, engine::LoadSceneMode::Additive);
    }
}

void LevelSceneConfig::OnDestroy() {
    // The signal handler captures this object, so the subscription must not outlive it.
    _disposable.Dispose();
}

void LevelSceneConfig::ResolveStartingResources() {
    // Starts from an empty list, so resolving again does not double the amounts.
    _startingResources.clear();
    for (const StartingResource &row : startingResources) {
        const CurrencyData *currency = _currencyController->GetCurrencyDataById(row.currency);
        if (currency == nullptr) {
            engine::Log::ErrorF(kOwner, "starting resource \"{0}\" is no known currency; skipped", row.currency);
            continue;
        }
        _startingResources.push_back(std::make_shared<CurrencyAmount>(currency, row.amount));
    }
}

void LevelSceneConfig::MakeInventory() {
    engine::Scene *scene = GameObject().GetScene();
    if (scene == nullptr)
        return;
    SceneLoadedDto &data = _sceneLoadedData;
    // Assigned over the same object: references from SceneLoadedData() stay valid, and a second
    // run does not append to the first one's lists.
    data = SceneLoadedDto{};
    data.NavMeshSurfaces = Refs(scene->FindObjectsOfType<engine::NavSurface>());
    data.Characters = Refs(SideObjects<CharacterView>(*scene, false));
    data.Buildings = Refs(SideObjects<BuildingView>(*scene, false));
    // Includes inactive buildings, unlike the list above: with five buildings, two of them
    // inactive, Buildings holds three and BuildingsAll five.
    data.BuildingsAll = Refs(SideObjects<BuildingView>(*scene, true));
    data.RwChestPlacements = Refs(scene->FindObjectsOfType<RwChestPlacement>());
    data.ProductionZones = Refs(SideObjects<ProductionZone>(*scene, false));

    std::vector<engine::VirtualCamera *> cameras;
    for (engine::SceneObject *tagged : scene->FindObjectsWithTag(VirtualCameraTag)) {
        // The tag alone is not enough; tagged objects without a camera component are passed over.
        if (auto *camera = tagged->GetComponent<engine::VirtualCamera>())
            cameras.push_back(camera);
    }
    // Gives the cameras an order that depends on their names rather than on the scene query;
    // cameras with equal names stay in query order.
    std::stable_sort(cameras.begin(), cameras.end(), [](engine::VirtualCamera *a, engine::VirtualCamera *b) {
        return NameLess(a->GameObject().Name(), b->GameObject().Name());
    });
    data.VirtualCameras = Refs(cameras);
    data.LevelSceneConfig = this;
}

void LevelSceneConfig::AddStartingResources() {
    if (_gameDataController == nullptr || _currencyController == nullptr)
        return;
    std::shared_ptr<GameDataVo> gameData = _gameDataController->CurrentGameData();
    if (gameData == nullptr || gameData->LevelVo == nullptr) {
        engine::Log::Error(kOwner, "no level record: starting resources not granted");
        return;
    }
    // The flag is part of the level record, so a record that has had its grant gets no second one
    // when the level is entered again.
    if (gameData->LevelVo->CheckStartCurrencies)
        return;
    // Set before the loop, so a further prepare signal raised while currency is being added finds
    // the grant done. It is set even when no resource was resolved.
    gameData->LevelVo->CheckStartCurrencies = true;
    for (const CurrencyAmountPtr &amount : _startingResources) {
        _currencyController->AddCurrency(amount, false, false, true);
    }
}

// ---- authoring ----

std::vector<engine::SceneObject *> LevelSceneConfig::SceneRoots() const {
    // Stays empty when the object is in no scene, which leaves the guid tools nothing to work on.
    std::vector<engine::SceneObject *> roots;
    if (engine::Scene *scene = GameObject().GetScene()) {
        for (size_t i = 0; i < scene->RootCount(); ++i)
            roots.push_back(&scene->RootAt(i));
    }
    return roots;
}

void LevelSceneConfig::PrepareGuid() {
    MapGuidAuthoring::Prepare(SceneRoots());
}

void LevelSceneConfig::Remove() {
    MapGuidAuthoring::Remove(SceneRoots());
}

// Reads the last inventory, inactive buildings included, so MakeInventory has to run first.
// Buildings are grouped by definition id, and those without a definition are ignored.
void LevelSceneConfig::FindDoubleBuildingView() const {
    std::map<std::string, std::vector<const BuildingView *>> byId;
    for (const auto &ref : _sceneLoadedData.BuildingsAll) {
        const BuildingView *building = ref.Get();
        if (building == nullptr || building->buildingData == nullptr)
            continue;
        byId[building->buildingData->Id()].push_back(building);
    }
    for (const auto &[id, buildings] : byId) {
        if (buildings.size() < 2)
            continue;
        // Counts the extra buildings, not all of them: three sharing one id log count = 2,
        // followed by all three names.
        engine::Log::ErrorF("", "find double for buildingDataId = {0}; count = {1}", id, buildings.size() - 1);
        for (const BuildingView *building : buildings) {
            engine::Log::Error("", building->GameObject() != nullptr ? building->GameObject()->Name() : "");
        }
    }
}

// Also reads the last inventory, so it shows 0 before one is taken.
void LevelSceneConfig::ShowBuildCount() const {
    engine::Log::ErrorF("", "LevelSceneConfig buildings count = {0}", _sceneLoadedData.BuildingsAll.size());
}

void LevelSceneConfig::BuildNavMesh() {
    // Without injection there is no mesh service, and the call does nothing.
    if (_navMeshController != nullptr)
        _navMeshController->BuildNavMesh({}, true);
}

void LevelSceneConfig::ReBuildNavMeshNowReapplyMainCharacter() {
    if (_navMeshController != nullptr)
        _navMeshController->UpdateNavMeshNow(true);
}

} // namespace game
