#pragma once
// What the UI needs of a camera: pointers into world-space canvases and
// world points projected onto the screen.
// Cameras live in a module built on top of the UI, so they implement this
// and the UI finds them among the scene's components.

#include <glm/glm.hpp>

#include <optional>

namespace engine {

// A half-line into the world; `direction` has length 1.
struct PointerRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class IPointerCamera {
public:
    virtual ~IPointerCamera() = default;
    // The ray through a screen pixel (origin bottom-left); none while the
    // camera is off or draws somewhere other than the screen.
    virtual std::optional<PointerRay> PointerRayThrough(glm::vec2 screen) const = 0;
    // The camera world-space canvases without their own camera use.
    virtual bool IsMainCamera() const = 0;
    // A world point in screen pixels (origin bottom-left); z is the distance
    // in front of the camera, negative behind it.
    virtual glm::vec3 WorldToScreenPoint(const glm::vec3 &world) const = 0;
};

} // namespace engine
