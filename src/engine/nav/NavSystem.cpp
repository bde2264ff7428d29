/*
 * Binds a NavWorld to a scene manager so that components can find it through For, and tracks the
 * surfaces and agents that joined. The lists are borrowed pointers: components unregister when
 * they leave, and a system that dies first clears their back pointers.
 */
#include "engine/nav/NavSystem.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

std::vector<std::pair<const SceneManager *, NavSystem *>> &Bindings() {
    static std::vector<std::pair<const SceneManager *, NavSystem *>> bindings;
    return bindings;
}

} // namespace

NavSystem::NavSystem(SceneManager &scenes, std::unique_ptr<INavUpdateRunner> runner) : _world(std::move(runner)) {
    Bindings().emplace_back(&scenes, this);
}

NavSystem::~NavSystem() {
    // Components may outlive the system; without this their own cleanup would call into a
    // destroyed world.
    for (NavSurface *surface : _surfaces) {
        surface->_system = nullptr;
        surface->_id = NavSurfaceId{};
    }
    for (NavAgent *agent : _agents) {
        agent->_system = nullptr;
        agent->_id = NavAgentId{};
    }
    std::erase_if(Bindings(), [this](const auto &binding) { return binding.second == this; });
}

NavSystem *NavSystem::For(const SceneManager *scenes) {
    // Searched from the back, so the newest of several systems bound to one manager answers.
    for (auto it = Bindings().rbegin(); it != Bindings().rend(); ++it) {
        if (it->first == scenes) {
            return it->second;
        }
    }
    return nullptr;
}

void NavSystem::Register(NavSurface &surface) {
    if (std::find(_surfaces.begin(), _surfaces.end(), &surface) == _surfaces.end()) {
        _surfaces.push_back(&surface);
    }
}

void NavSystem::Unregister(NavSurface &surface) {
    std::erase(_surfaces, &surface);
}

void NavSystem::Register(NavAgent &agent) {
    _agents.push_back(&agent);
}

void NavSystem::Unregister(NavAgent &agent) {
    std::erase(_agents, &agent);
}

} // namespace engine
