#pragma once
// The level's navigation mesh as other services use it: build once per
// surface, then asynchronous updates with a completion on the main thread.

#include <functional>

namespace game {

class INavMeshController {
public:
    virtual ~INavMeshController() = default;

    // Bakes the surfaces not baked yet, then updates all of them; `complete`
    // runs when that update has completed. With `shouldSkipFrame` the work
    // starts on the next frame.
    virtual void BuildNavMesh(std::function<void()> complete = {}, bool shouldSkipFrame = false) = 0;
    // Updates every baked surface; when all are done, puts the leader back on
    // the mesh, fires SignalReBuildNavMesh when asked, then runs `complete`.
    virtual void UpdateNavMeshNow(bool fireSignal, std::function<void()> complete = {}) = 0;
};

} // namespace game
