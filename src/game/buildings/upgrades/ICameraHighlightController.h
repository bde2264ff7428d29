#pragma once
// The camera visits of a level: a queue of buildings the camera flies to one
// after the other while the leader waits, a single flight to any target and
// back, and the flight back to the leader.

#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>

namespace engine {
class Transform;
}

namespace game {

class BuildingView;
class GameEntity;

class ICameraHighlightController {
public:
    using ArrivalAction = std::function<void(BuildingView &)>;

    virtual ~ICameraHighlightController() = default;

    // Buildings waiting; the one being visited no longer counts.
    virtual int32_t BuildingsQueueCount() const = 0;
    // From the first request of a run until the camera is back at the leader.
    virtual bool HasMoveProcess() const = 0;
    // Queues a visit. `onArrival` runs at the building during the visit;
    // `onReturn` once the run is back at the leader.
    virtual void AddInQueue(BuildingView &building, ArrivalAction onArrival, std::function<void()> onReturn = {}) = 0;
    // Flies back to the leader, then frees him and the camera follow.
    virtual void MoveCameraToMainPlayer(std::function<void()> complete = {}) = 0;
    // Flies to the target, pauses, flies back; the flight is returned.
    virtual engine::Tween MoveCameraToTarget(engine::Transform &target, std::function<void()> complete = {}) = 0;
    // The upgrade-available effect at the building's upgrade zone.
    virtual void SpawnVfxUpgradeAvailable(GameEntity &entity) = 0;
    // Blocks or frees both the leader's joystick and the camera follow.
    virtual void InputPlayerBlocked(bool value) = 0;
};

} // namespace game
