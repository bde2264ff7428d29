/*
 * Opens or closes an island by switching its objects on and off, and registers it with its entity.
 * Init leaves the objects as they are, so nothing switches until Activate is called.
 */
#include "game/buildings/components/OcOpenIsland.h"

#include "game/core/ecs/GameEntity.h"

namespace game {
namespace {

void SetAllActive(const OcOpenIsland::ObjectList &objects, bool active) {
    for (const engine::ObjectRef<engine::SceneObject> &object : objects) {
        if (engine::SceneObject *found = object.Get())
            found->SetActive(active);
    }
}

} // namespace

void OcOpenIsland::Activate(bool active) {
    IsActivate = active;
    SetAllActive(showGameObjects, active);
    // Runs second, so an object in both lists ends up with the opposite of active.
    SetAllActive(hideGameObjects, !active);
    if (active) {
        HideIslandCloud();
    } else if (engine::SceneObject *clouds = CloudIslandRoot.Get()) {
        clouds->SetActive(true);
    }
}

void OcOpenIsland::HideIslandCloud() {
    if (engine::SceneObject *clouds = CloudIslandRoot.Get())
        clouds->SetActive(false);
}

void OcOpenIsland::Init() {
    Entity()->AddOpenIsland(this);
}

} // namespace game
