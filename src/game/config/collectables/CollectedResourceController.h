#pragma once
// The collectable registry of a level. The registered collectables are the
// scene inventory's own `CollectedResources` list, in registration order: the
// collectables announce themselves on the bus, those destroyed for good are
// remembered in the level record and removed again when the level loads,
// and their regrowth is relayed as one stream.

#include "game/config/collectables/ICollectedResourceController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {
class SceneManager;
class SignalBus;
} // namespace engine

namespace game {

struct GameDataVo;
struct LevelVo;
struct SceneLoadedDto;

class CollectedResourceController final : public ICollectedResourceController,
                                          public ISceneDataLoad,
                                          public ISetLoadedData,
                                          public engine::IInitializable,
                                          public engine::IDisposable {
public:
    // `scenes` lists the level's collectables when the save is applied.
    CollectedResourceController(engine::SignalBus &signalBus, engine::SceneManager &scenes);
    ~CollectedResourceController() override;

    // Scope hooks: the three collectable signals, and their release.
    void Initialize() override;
    void Dispose() override;

    void SetSceneData(SceneLoadedDto &sceneData) override;
    // Removes the collectables saved as destroyed, registers the other active ones.
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;

    // ICollectedResourceController
    engine::Observable<CollectedResource *> OnRepair() const override { return _onRepair.AsObservable(); }
    void CheckRwChest(RwChestPlacement &rwChestPlacement) override;
    CollectedResource *GetNearestMiningResource(const glm::vec3 &position) override;
    CollectedResource *GetNearestMiningResourceByType(const glm::vec3 &position, std::string_view currencyId) override;
    const ResourceList &GetNearestMiningResourcesByAngleRange(const glm::vec3 &position, const glm::vec3 &forward,
                                                              float range, float angleRange) override;

    // Writes every chest spot of the inventory into the level record, then
    // asks for a save. Nothing calls these yet: chest states are not saved.
    void SaveRwChests();
    void SaveRwChest(RwChestPlacement &rwChestPlacement);

private:
    void OnCreate(CollectedResource *resource);
    void OnDestroy(CollectedResource *resource);
    void OnDestroyGuid(const std::string &guid);
    bool IsRegistered(const CollectedResource *resource) const;
    // Relays the collectable's regrowth while its scene object lives; once each.
    void RelayRepair(CollectedResource &resource);
    LevelVo *CurrentLevel() const;
    static bool IsDestroyedGuid(const LevelVo *level, const std::string &guid);
    // The nearest with health left among `candidates`, or among the whole list when null.
    CollectedResource *Nearest(const glm::vec3 &position, const ResourceList *candidates) const;

    engine::Subject<CollectedResource *> _onRepair;
    engine::SignalBus &_signalBus;
    engine::SceneManager &_scenes;
    std::shared_ptr<GameDataVo> _gameData;
    SceneLoadedDto *_sceneData = nullptr;
    engine::CompositeDisposable _disposable;           // signal subscriptions
    engine::CompositeDisposable _relays;               // regrowth relays
    std::vector<engine::ObjectHandle> _relayed;        // collectables whose regrowth is relayed
    ResourceList _nearestMiningResourceByResourceType; // shared by the two list queries
};

} // namespace game
