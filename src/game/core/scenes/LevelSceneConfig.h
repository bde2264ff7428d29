#pragma once
// The configuration object of a level scene (exactly one per level scene).
// On the scene's first frame it takes the inventory of the scene and brings
// in the services scene "game", which builds the level scope; once injected
// it grants the level record's starting resources when the level is ready.

#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/CompositeDisposable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
class SignalBus;
class TypeRegistry;
} // namespace engine

namespace game {

class ICharactersController;
class ICurrencyController;
class IGameDataController;
class INavMeshController;

// One configured starting resource: a currency id and its units.
struct StartingResource {
    std::string currency;
    int32_t amount = 0;
};

class LevelSceneConfig final : public SceneObjectInjected {
public:
    static constexpr const char *VirtualCameraTag = "MainVirtualCamera";

    // Registers the type with the content registry and its Construct with the injectors.
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                   IGameDataController &gameDataController, INavMeshController &navMeshController,
                   ICharactersController &charactersController);

    SceneLoadedDto &SceneLoadedData() { return _sceneLoadedData; }
    // The configured rows resolved through the currency service at injection,
    // in their order; rows naming no known currency are logged and left out.
    const std::vector<CurrencyAmountPtr> &StartingResources() const { return _startingResources; }
    bool IsTutorialScene() const { return isTutorialScene; }

    // Takes the inventory of this object's scene; run on the scene's first frame.
    void MakeInventory();

    // --- Level authoring (never called by the running game) ---
    // Gives every building, character, collectable and reward-chest spot of
    // the scene (inactive ones included) a MapGuid with a new guid when it
    // has none, and a new guid to all but one holder of a repeated guid.
    void PrepareGuid();
    // Deletes those MapGuid components.
    void Remove();
    // Logs every building definition used by more than one building.
    void FindDoubleBuildingView() const;
    void ShowBuildCount() const;
    // Bakes and updates the navigation mesh, starting on the next frame.
    void BuildNavMesh();
    // Updates the mesh now, puts the leader back on it, then fires SignalReBuildNavMesh.
    void ReBuildNavMeshNowReapplyMainCharacter();

    // Configured.
    std::vector<StartingResource> startingResources;
    bool isTutorialScene = false;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::vector<engine::SceneObject *> SceneRoots() const;
    void ResolveStartingResources();
    void AddStartingResources();

    SceneLoadedDto _sceneLoadedData;
    std::vector<CurrencyAmountPtr> _startingResources;
    ICurrencyController *_currencyController = nullptr;
    IGameDataController *_gameDataController = nullptr;
    INavMeshController *_navMeshController = nullptr;
    ICharactersController *_charactersController = nullptr;
    engine::CompositeDisposable _disposable;
};

} // namespace game
