#pragma once
// The level's cameras (see ICameraProvider). The camera of three-dimensional
// effects is the first camera on the first child of the main camera's object
// or below it, found on first use and found again once it is destroyed.
// Without a camera the conversions give the zero vector.

#include "engine/scene/ObjectRef.h"
#include "game/core/providers/ICameraProvider.h"

namespace engine {
class SceneManager;
}

namespace game {

class CameraProvider final : public ICameraProvider {
public:
    explicit CameraProvider(const engine::SceneManager &scenes);

    engine::Camera *MainCamera() const override;
    void SetMainCamera(engine::Camera *camera) override;

    glm::vec2 GetScreenPosition(const glm::vec3 &worldPosition) const override;
    glm::vec3 GetWorldPosition(const glm::vec2 &screenPosition) const override;
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &screenPosition) override;

    // The camera of three-dimensional effects, or nullptr when there is none.
    engine::Camera *Camera3dFx();

private:
    static glm::vec3 ToWorldAtDepthZero(const engine::Camera *camera, const glm::vec2 &screenPosition);

    engine::ObjectRef<engine::Camera> _mainCamera;
    engine::ObjectRef<engine::Camera> _camera3dFx; // empty until first asked for
};

} // namespace game
