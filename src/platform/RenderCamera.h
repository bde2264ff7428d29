#pragma once
// One camera as the renderer reads it: where it looks from, what it sees,
// which layers it draws, when it draws and how it clears. Cameras draw in
// ascending `depth`; a camera with a target draws into that texture instead
// of the screen. Matrices follow OpenGL: the view looks down -Z.

#include "engine/camera/Camera.h"
#include "engine/scene/Color.h"
#include "engine/scene/Layers.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class SceneManager;
class Transform;
} // namespace engine

namespace platform {

using engine::CameraClear;

struct RenderTargetSpec {
    const void *key = nullptr; // what the texture belongs to; none draws to the screen
    std::string name;          // how canvases ask for it ("CharacterRender")
    int width = 0;
    int height = 0;
};

struct RenderCamera {
    glm::mat4 view{1.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    engine::LayerMask cullingMask = engine::LayerMask::Everything();
    float depth = 0.0f;
    CameraClear clear = CameraClear::SolidColor;
    engine::Color background{0.53f, 0.78f, 0.92f, 1.0f};
    RenderTargetSpec target;

    // The view from a transform: looking along its +Z, up its +Y, +X right.
    static glm::mat4 ViewFrom(const engine::Transform &transform);
    glm::mat4 Projection(float aspect) const;

    // What a scene camera draws.
    static RenderCamera From(const engine::Camera &camera);
    // Every enabled camera of the scenes, in draw order.
    static std::vector<RenderCamera> ReadAll(const engine::SceneManager &scenes);
};

} // namespace platform
