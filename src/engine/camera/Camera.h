#pragma once
// A camera that draws the scene: a perspective lens (vertical field of view,
// near and far planes), the layers it draws, its place in the draw order,
// how it clears, and where it draws (the screen or a render texture). Its
// pose is its object's world position and rotation (+Z forward, +Y up).
//
// Screen points are pixels from the bottom-left corner of what it draws to;
// viewport points are the same in 0..1. In both, z is the distance in front
// of the camera along its forward axis (negative behind it).

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/ui/PointerCamera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

class RenderTexture;
class SceneManager;
class TypeRegistry;

enum class CameraClear { SolidColor, DepthOnly, Nothing };

// A half-line from a camera into the world; `direction` has length 1.
struct ScreenRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component, public IPointerCamera {
public:
    // The tag that marks the main camera.
    static constexpr const char *kMainCameraTag = "MainCamera";

    // Lens. The field of view is vertical, in degrees, kept within 1..179.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }

    // What it draws: the layers, and its turn (lower depth draws first).
    LayerMask CullingMask() const { return _cullingMask; }
    void SetCullingMask(LayerMask mask) { _cullingMask = mask; }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    CameraClear ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClear flags) { _clearFlags = flags; }
    const Color &BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color &color) { _backgroundColor = color; }
    // Where it draws: a render texture, or the screen when none.
    const RenderTexture *TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(const RenderTexture *texture) { _targetTexture = texture; }

    // Size of what it draws to (the target texture, else the screen).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // For the renderer, in OpenGL conventions: the view looks down -Z and
    // clip depth runs -1..1.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // Conversions.
    glm::vec3 WorldToViewportPoint(const glm::vec3 &world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3 &viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3 &world) const override;
    glm::vec3 ScreenToWorldPoint(const glm::vec3 &screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3 &screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3 &viewport) const;
    // From the near plane through the point (z is ignored).
    ScreenRay ScreenPointToRay(const glm::vec3 &screen) const;
    ScreenRay ViewportPointToRay(const glm::vec3 &viewport) const;

    // Pointers into world-space canvases.
    std::optional<PointerRay> PointerRayThrough(glm::vec2 screen) const override;
    bool IsMainCamera() const override;

    // The first enabled camera on an active object tagged "MainCamera", in
    // scene order; nullptr when there is none.
    static Camera *Main(const SceneManager &scenes);
    // Every enabled camera on an active object, by depth, ties in scene order.
    static std::vector<Camera *> InDrawOrder(const SceneManager &scenes);

    static void Register(TypeRegistry &registry);

private:
    // Running cameras keep a set of themselves, so the queries above walk no scene.
    void OnEnable() override;
    void OnDisable() override;
    // Camera space: +Z forward, +Y up, +X right, with the pose's scale ignored.
    glm::vec3 ToCameraSpace(const glm::vec3 &world) const;
    glm::vec3 FromCameraSpace(const glm::vec3 &local) const;
    float ClampedFov() const;
    float TanHalfFov() const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    LayerMask _cullingMask = LayerMask::Everything();
    int _depth = 0;
    CameraClear _clearFlags = CameraClear::SolidColor;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    const RenderTexture *_targetTexture = nullptr;
};

} // namespace engine
