#pragma once
// The level's cameras for code that places things on screen or in the world:
// the main camera and the conversions through it and through the camera of
// three-dimensional effects. Screen points are pixels from the bottom-left.

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace game {

class ICameraProvider {
public:
    virtual ~ICameraProvider() = default;

    // The scene's main camera, taken when the provider is made; nullptr when none.
    virtual engine::Camera *MainCamera() const = 0;
    virtual void SetMainCamera(engine::Camera *camera) = 0;

    // A world point through the main camera to the screen (x and y kept).
    virtual glm::vec2 GetScreenPosition(const glm::vec3 &worldPosition) const = 0;
    // A screen point at depth 0 through the main camera to the world.
    virtual glm::vec3 GetWorldPosition(const glm::vec2 &screenPosition) const = 0;
    // The same through the camera of three-dimensional effects.
    virtual glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &screenPosition) = 0;
};

} // namespace game
