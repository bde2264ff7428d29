#pragma once
// An island of the travel map: opened when its castle is captured, it shows
// its content, hides what it replaces and clears its clouds.

#include "game/buildings/components/OcCastle.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace game {

class OcOpenIsland : public ObjectComponent {
public:
    using ObjectList = std::vector<engine::ObjectRef<engine::SceneObject>>;

    // Shows or hides the island: the show list follows `active`, the hide
    // list the opposite, and the clouds go when it opens and come back when
    // it closes.
    void Activate(bool active);

    OcCastle *Castle() const { return castle.Get(); }
    engine::SceneObject *GetOpenIslandCameraTargetPoint() const { return OpenIslandCameraTargetPoint.Get(); }
    engine::SceneObject *GetBallistaTargetPoint() const { return BallistaTargetPoint.Get(); }
    const std::vector<engine::ObjectRef<engine::Transform>> &GetBallistaTargetIndicatorMoveZones() const {
        return BallistaTargetIndicatorMoveZones;
    }
    engine::SceneObject *GetCloudIslandRoot() const { return CloudIslandRoot.Get(); }
    const ObjectList &ShowGameObjects() const { return showGameObjects; }
    const ObjectList &HideGameObjects() const { return hideGameObjects; }

    engine::ObjectRef<OcCastle> castle; // whose capture opens the island
    int32_t SortOrder = 0;              // of the open islands, the highest is the current one
    engine::ObjectRef<engine::SceneObject> OpenIslandCameraTargetPoint;
    engine::ObjectRef<engine::SceneObject> BallistaTargetPoint;                         // where the aim marker starts
    std::vector<engine::ObjectRef<engine::Transform>> BallistaTargetIndicatorMoveZones; // boxes the marker moves in
    engine::ObjectRef<engine::SceneObject> CloudIslandRoot;
    ObjectList showGameObjects;
    ObjectList hideGameObjects;
    bool IsActivate = false;

protected:
    void Init() override;

private:
    void HideIslandCloud();
};

} // namespace game
