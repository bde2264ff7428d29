#pragma once
// The leader's input from the on-screen joystick: its axes, the move vector
// turned by the camera, showing and hiding the stick, the move block of
// camera presentations, and the idle countdown before an interstitial.

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <optional>

namespace game {

class IInputProvider {
public:
    virtual ~IInputProvider() = default;

    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    // (horizontal, 0, vertical).
    virtual glm::vec3 InputVector() const = 0;
    // The input vector in the main camera's frame, flattened to the ground (not normalised).
    virtual glm::vec3 InputCameraVector() const = 0;
    // Releases the stick (axes to 0), then shows or hides its parent.
    virtual void ShowInput(bool value) = 0;
    virtual bool IsMoveBlocked() const = 0;
    virtual void SetMoveBlocked(bool value) = 0;
    // The running idle countdown, none while the stick is in use.
    virtual std::optional<engine::Tween> EventInactivityTween() const = 0;
    // Seconds left of the idle countdown.
    virtual float ProgressInactivity() const = 0;
};

} // namespace game
