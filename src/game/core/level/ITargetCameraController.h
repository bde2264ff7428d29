#pragma once
// The point the level camera looks at: it follows the leader unless blocked
// or moved by a presentation, and the camera zooms out and in around it.

#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class VirtualCamera;
}

namespace game {

class TargetCameraView;

class ITargetCameraController {
public:
    virtual ~ITargetCameraController() = default;

    virtual TargetCameraView *TargetCamera() const = 0;
    // The active virtual camera; null when the level has none.
    virtual engine::VirtualCamera *VirtualCamera() const = 0;
    virtual bool IsBlockFollowToLeader() const = 0;

    // Linear moves of the target; a new move kills the running one without
    // its completion. `complete` runs when the move ends.
    virtual engine::Tween MoveToBySpeed(const glm::vec3 &position, float speed,
                                        std::function<void()> complete = {}) = 0;
    virtual engine::Tween MoveToByDuration(const glm::vec3 &position, float duration,
                                           std::function<void()> complete = {}) = 0;
    // Puts the target there at once, without camera damping for one frame.
    virtual void SetPositionTo(const glm::vec3 &position) = 0;
    virtual void BlockFollowToLeader(bool value) = 0;
    // Chooses the camera at index value - 1 of the level's cameras, clamped.
    virtual void SetCameraPreset(int value) = 0;

    // Zoom out (wider field of view) and back in; `complete` runs at the end.
    virtual void CameraOut(std::function<void()> complete = {}) = 0;
    virtual void CameraIn(std::function<void()> complete = {}) = 0;
    // The widened field of view at once.
    virtual void SetCameraInFov() = 0;
};

} // namespace game
