#pragma once
// The navigation of one scene manager: the NavWorld its NavSurface and
// NavAgent components feed. The frame loop calls Update in the update phase.

#include "engine/nav/NavWorld.h"

#include <memory>
#include <vector>

namespace engine {

class NavAgent;
class NavSurface;
class SceneManager;

class NavSystem {
public:
    // Without a runner, updates run on a worker thread.
    explicit NavSystem(SceneManager &scenes, std::unique_ptr<INavUpdateRunner> runner = nullptr);
    ~NavSystem();
    NavSystem(const NavSystem &) = delete;
    NavSystem &operator=(const NavSystem &) = delete;

    // The system serving a scene manager, nullptr when none does.
    static NavSystem *For(const SceneManager *scenes);

    // Swaps finished updates in (completions run here), then moves the agents.
    void Update(float dt) { _world.Update(dt); }
    void PumpCompletions() { _world.PumpCompletions(); }

    NavWorld &World() { return _world; }
    // Surfaces in the order they were enabled; agents join the first.
    const std::vector<NavSurface *> &Surfaces() const { return _surfaces; }

private:
    friend class NavSurface;
    friend class NavAgent;
    void Register(NavSurface &surface);
    void Unregister(NavSurface &surface);
    void Register(NavAgent &agent);
    void Unregister(NavAgent &agent);

    NavWorld _world;
    std::vector<NavSurface *> _surfaces;
    std::vector<NavAgent *> _agents;
};

} // namespace engine
