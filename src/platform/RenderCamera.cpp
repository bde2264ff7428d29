/*
 * Copies the settings of scene cameras into plain values, which the renderer can sort and draw
 * from without going back to the camera objects. It also supplies the conversion from the scene's
 * +Z view direction to OpenGL's -Z, and the projection.
 */
#include "platform/RenderCamera.h"

#include "engine/camera/RenderTexture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 RenderCamera::ViewFrom(const engine::Transform &transform) {
    // The scene's camera space looks down +Z; OpenGL's looks down -Z.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 unrotate = glm::mat4_cast(glm::inverse(transform.Rotation()));
    // Read from the right: move the eye to the origin, undo its rotation, then flip Z. Scale is
    // left out, so a scaled object does not distort the view.
    return flip * unrotate * glm::translate(glm::mat4(1.0f), -transform.Position());
}

glm::mat4 RenderCamera::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

RenderCamera RenderCamera::From(const engine::Camera &camera) {
    RenderCamera reading;
    reading.view = camera.ViewMatrix();
    reading.fieldOfView = camera.FieldOfView();
    reading.nearPlane = camera.NearClipPlane();
    reading.farPlane = camera.FarClipPlane();
    reading.cullingMask = camera.CullingMask();
    reading.depth = static_cast<float>(camera.Depth());
    reading.clear = camera.ClearFlags();
    reading.background = camera.BackgroundColor();
    // The texture's address becomes the target's key. With no texture the key stays null, which
    // sends the camera to the screen.
    if (const engine::RenderTexture *texture = camera.TargetTexture()) {
        reading.target = {texture, texture->Name(), texture->width, texture->height};
    }
    return reading;
}

std::vector<RenderCamera> RenderCamera::ReadAll(const engine::SceneManager &scenes) {
    std::vector<RenderCamera> cameras;
    for (const engine::Camera *camera : engine::Camera::InDrawOrder(scenes))
        cameras.push_back(From(*camera));
    return cameras;
}

} // namespace platform
