#pragma once
// Builds the level's navigation mesh at run time over the surfaces of the
// scene inventory: each surface is baked once per level, later changes are
// applied by asynchronous updates.

#include "game/core/level/INavMeshController.h"
#include "game/core/scenes/ISceneDataLoad.h"

#include "engine/kernel/Disposable.h"
#include "engine/reactive/CompositeDisposable.h"

#include <cstdint>
#include <map>
#include <utility>

namespace engine {
class Scheduler;
class SignalBus;
} // namespace engine

namespace game {

class ICharactersController;
struct SceneLoadedDto;

class NavMeshController final : public INavMeshController, public ISceneDataLoad, public engine::IDisposable {
public:
    // `scheduler` is the level scope's: its next-frame calls end with the scope.
    NavMeshController(engine::SignalBus &signalBus, ICharactersController &charactersController,
                      engine::Scheduler &scheduler);
    ~NavMeshController() override;

    void BuildNavMesh(std::function<void()> complete = {}, bool shouldSkipFrame = false) override;
    // Bakes what is not baked yet and updates everything; `complete` runs
    // first when the update is done, SignalReBuildNavMesh after it.
    void ReBuildNavMesh(std::function<void()> complete);
    void UpdateNavMeshNow(bool fireSignal, std::function<void()> complete = {}) override;

    void SetSceneData(SceneLoadedDto &sceneData) override;
    // Drops pending completions and the skipped-frame build.
    void Dispose() override;

private:
    // A surface's identity that a later object at the same address cannot take.
    using SurfaceKey = std::pair<uint32_t, uint32_t>;

    void BakeMissing();
    void OnUpdatesDone(bool fireSignal, const std::function<void()> &complete);

    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    engine::Scheduler &_scheduler;
    SceneLoadedDto *_sceneData = nullptr;
    std::map<SurfaceKey, bool> _hasBuildNavMeshes; // true once this service baked the surface
    engine::CompositeDisposable _disposable;
};

} // namespace game
