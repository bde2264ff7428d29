/*
 * Bakes and updates navigation surfaces as one chain. BuildNavMesh enters ReBuildNavMesh now or a
 * frame later, which bakes new surfaces and passes on to UpdateNavMeshNow; that starts one
 * asynchronous update per usable surface and joins them in a shared batch, whose last count leads
 * to OnUpdatesDone. SetSceneData has to come first, or a build logs an error and completes at
 * once. After Dispose, BuildNavMesh and UpdateNavMeshNow return without running their completion.
 */
#include "game/core/level/NavMeshController.h"

#include "game/characters/registry/ICharactersController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/kernel/Lifetime.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/nav/NavSurface.h"
#include "engine/signals/SignalBus.h"

#include <memory>
#include <vector>

namespace game {
namespace {

constexpr const char *kOwner = "NavMeshController";

// One call's updates: the completion runs once, after the last of them.
struct UpdateBatch {
    int remaining = 0;
    bool isCancelled = false;
};

// One surface's share of a batch: counted once, by its completion or its end.
struct UpdateOnce {
    bool isCounted = false;
    engine::LifetimeToken surfaceLifetime;
    engine::LifetimeToken::Id endId = 0;
};

} // namespace

NavMeshController::NavMeshController(engine::SignalBus &signalBus, ICharactersController &charactersController,
                                     engine::Scheduler &scheduler)
    : _signalBus(signalBus), _charactersController(charactersController), _scheduler(scheduler) {}

NavMeshController::~NavMeshController() {
    Dispose();
}

void NavMeshController::SetSceneData(SceneLoadedDto &sceneData) {
    _sceneData = &sceneData;
}

void NavMeshController::BuildNavMesh(std::function<void()> complete, bool shouldSkipFrame) {
    if (_disposable.IsDisposed())
        return;
    if (!shouldSkipFrame) {
        ReBuildNavMesh(std::move(complete));
        return;
    }
    engine::CallHandle call =
        _scheduler.NextFrame([this, complete = std::move(complete)] { ReBuildNavMesh(complete); });
    // Held by _disposable because the delayed call uses this; Dispose then cancels it before the
    // controller is gone.
    _disposable.Add(std::make_shared<engine::CallHandle>(call));
}

void NavMeshController::ReBuildNavMesh(std::function<void()> complete) {
    if (_sceneData == nullptr || _sceneData->NavMeshSurfaces.empty()) {
        engine::Log::Error("NavigationBakerController", "error : NavMeshSurface component");
        // The level start waits for this completion; nothing to bake must not hang it.
        if (complete)
            complete();
        return;
    }
    BakeMissing();
    // The update is told not to fire the signal, since this completion fires it after the caller's
    // own. Passing true would fire it twice, the first time before `complete`.
    UpdateNavMeshNow(false, [this, complete = std::move(complete)] {
        if (complete)
            complete();
        _signalBus.Fire(SignalReBuildNavMesh{});
    });
}

void NavMeshController::BakeMissing() {
    for (const auto &ref : _sceneData->NavMeshSurfaces) {
        engine::NavSurface *surface = ref.Get();
        if (surface == nullptr)
            continue;
        const engine::ObjectHandle handle = surface->Handle();
        // A key seen for the first time is inserted as false, so a new surface reads as not baked;
        // the reference then stores the result in the same entry.
        bool &isBaked = _hasBuildNavMeshes[{handle.index, handle.generation}];
        if (!isBaked) {
            surface->Bake();
            isBaked = true;
        }
    }
}

void NavMeshController::UpdateNavMeshNow(bool fireSignal, std::function<void()> complete) {
    if (_disposable.IsDisposed())
        return;
    std::vector<engine::NavSurface *> surfaces;
    if (_sceneData != nullptr) {
        for (const auto &ref : _sceneData->NavMeshSurfaces) {
            engine::NavSurface *surface = ref.Get();
            if (surface != nullptr && surface->HasData()) {
                surfaces.push_back(surface);
            } else {
                engine::Log::Warning(kOwner, "a navigation surface that is gone or has no data is not updated");
            }
        }
    }
    struct Started {
        engine::NavSurface *surface;
        engine::NavUpdateOperation update;
    };
    std::vector<Started> started;
    for (engine::NavSurface *surface : surfaces) {
        engine::NavUpdateOperation update = surface->UpdateAsync();
        // An update that did not start must stay out of the count, or the batch would wait for it
        // forever.
        if (update.IsValid())
            started.push_back({surface, std::move(update)});
    }
    // With no update running nothing would call back later, so the end steps run here, before this
    // call returns.
    if (started.empty()) {
        OnUpdatesDone(fireSignal, complete);
        return;
    }
    // Counted before any completion is attached, so none can finish the batch early.
    auto batch = std::make_shared<UpdateBatch>();
    // With three surfaces of which one has no data, two updates start and this is 2; the first
    // finish lowers it to 1 and stops, the second reaches 0 and calls OnUpdatesDone.
    batch->remaining = static_cast<int>(started.size());
    // Dispose only marks the batch. The callbacks share its ownership, so they can still read the
    // flag once the controller is gone, and they do so before using this.
    _disposable.Add(engine::Subscription::FromAction([batch] { batch->isCancelled = true; }));
    for (Started &entry : started) {
        // A surface destroyed mid-update drops its completion; its end counts instead.
        auto once = std::make_shared<UpdateOnce>();
        once->surfaceLifetime = entry.surface->Lifetime();
        auto finish = [this, batch, once, fireSignal, complete] {
            // Completion and surface end run the same callback; whichever is second stops here, so
            // one surface never lowers the count twice.
            if (once->isCounted)
                return;
            once->isCounted = true;
            once->surfaceLifetime.Cancel(once->endId);
            // The flag is tested first, so a cancelled batch neither counts down nor reaches the
            // controller.
            if (batch->isCancelled || --batch->remaining != 0)
                return;
            OnUpdatesDone(fireSignal, complete);
        };
        once->endId = once->surfaceLifetime.OnEnd(finish);
        entry.update.OnCompleted(finish);
    }
}

void NavMeshController::OnUpdatesDone(bool fireSignal, const std::function<void()> &complete) {
    // Comes first so that signal handlers and the completion find the leader already placed on the
    // updated mesh.
    _charactersController.ReapplyMainPlayerNavmeshPosition();
    if (fireSignal)
        _signalBus.Fire(SignalReBuildNavMesh{});
    if (complete)
        complete();
}

void NavMeshController::Dispose() {
    _disposable.Dispose();
}

} // namespace game
