/*
 * Converts points between screen and world through two weakly held cameras. The main camera is
 * looked up once at construction and can be replaced later; the effects camera is looked up below
 * the main one when a conversion first needs it. Each conversion fetches its camera anew and
 * checks it, since it may have been destroyed in between.
 */
#include "game/core/providers/CameraProvider.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {

CameraProvider::CameraProvider(const engine::SceneManager &scenes) : _mainCamera(engine::Camera::Main(scenes)) {
    // A missing camera is only logged; the provider stays usable and SetMainCamera can supply one
    // later.
    if (_mainCamera.IsNone())
        engine::Log::Error("CameraProvider", "main camera not found");
}

engine::Camera *CameraProvider::MainCamera() const {
    return _mainCamera.Get();
}

void CameraProvider::SetMainCamera(engine::Camera *camera) {
    _mainCamera = camera;
}

glm::vec2 CameraProvider::GetScreenPosition(const glm::vec3 &worldPosition) const {
    const engine::Camera *camera = _mainCamera.Get();
    if (camera == nullptr)
        return glm::vec2(0.0f);
    // The depth in z is dropped, so the result cannot tell how far away the point was.
    glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    return {screen.x, screen.y};
}

glm::vec3 CameraProvider::GetWorldPosition(const glm::vec2 &screenPosition) const {
    return ToWorldAtDepthZero(_mainCamera.Get(), screenPosition);
}

glm::vec3 CameraProvider::GetWorldPosition3dFxCamera(const glm::vec2 &screenPosition) {
    return ToWorldAtDepthZero(Camera3dFx(), screenPosition);
}

engine::Camera *CameraProvider::Camera3dFx() {
    // A failed lookup leaves the reference empty, so the search runs again on each call until a
    // camera is found.
    if (_camera3dFx.IsNone()) {
        const engine::Camera *main = _mainCamera.Get();
        // The count is tested first because ChildAt(0) needs a first child; cameras under later
        // children are not considered.
        if (main != nullptr && main->GameObject().ChildCount() > 0)
            _camera3dFx = main->GameObject().ChildAt(0).GetComponentInChildren<engine::Camera>();
    }
    return _camera3dFx.Get();
}

glm::vec3 CameraProvider::ToWorldAtDepthZero(const engine::Camera *camera, const glm::vec2 &screenPosition) {
    if (camera == nullptr)
        return glm::vec3(0.0f);
    return camera->ScreenToWorldPoint(glm::vec3(screenPosition, 0.0f));
}

} // namespace game
