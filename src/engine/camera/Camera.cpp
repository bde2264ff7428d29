/*
 * Turns a lens and an object's pose into matrices, point conversions and pointer rays, and finds
 * the running cameras for drawing. World points go through camera space, where the pose is undone,
 * then viewport space, then pixels; the way back takes the same steps in reverse. Both directions
 * share the clamped field of view, the aspect and the pixel size, so a change to one must be
 * matched in the other. Enabling and disabling move a camera in and out of the running set that
 * the static queries read.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/RenderTexture.h"
#include "engine/scene/RunningSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Keeps the perspective divide finite for points on the camera's plane.
constexpr float kMinDepth = 1e-6f;

float SafeDepth(float z) {
    // The sign survives, so a point just behind the plane is still projected as one behind;
    // exactly zero counts as in front.
    if (std::fabs(z) >= kMinDepth)
        return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}

} // namespace

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

int Camera::PixelWidth() const {
    return _targetTexture != nullptr ? std::max(_targetTexture->width, 1) : static_cast<int>(Screen::Width());
}

int Camera::PixelHeight() const {
    // The floor of 1 keeps a texture with a zero or negative height from breaking the division in
    // Aspect().
    return _targetTexture != nullptr ? std::max(_targetTexture->height, 1) : static_cast<int>(Screen::Height());
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

float Camera::ClampedFov() const {
    return std::clamp(_fieldOfView, 1.0f, 179.0f); // content may hold anything
}

float Camera::TanHalfFov() const {
    // Half the height of the view at distance 1: a field of view of 90 degrees gives 1, and 60
    // gives about 0.577.
    return std::tan(glm::radians(ClampedFov()) * 0.5f);
}

glm::vec3 Camera::ToCameraSpace(const glm::vec3 &world) const {
    const Transform &transform = GetTransform();
    // The position comes off before the rotation is undone; FromCameraSpace applies the two in the
    // opposite order.
    return glm::inverse(transform.Rotation()) * (world - transform.Position());
}

glm::vec3 Camera::FromCameraSpace(const glm::vec3 &local) const {
    const Transform &transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform &transform = GetTransform();
    // Our camera space looks down +Z; OpenGL's eye space looks down -Z.
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    glm::mat4 unrotate = glm::mat4_cast(glm::inverse(transform.Rotation()));
    // Applied right to left: move the camera to the origin, undo its rotation, then mirror z.
    return flip * unrotate * glm::translate(glm::mat4(1.0f), -transform.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(ClampedFov()), Aspect(), _nearClipPlane, _farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3 &world) const {
    glm::vec3 local = ToCameraSpace(world);
    float depth = SafeDepth(local.z);
    float tanHalf = TanHalfFov();
    // The field of view is vertical, so only x is also divided by the aspect. With 90 degrees and
    // an aspect of 2, local (2, 1, 2) gives x = 2 / (2 * 1 * 2) = 0.5 and y = 0.5, which is
    // viewport (0.75, 0.75).
    float x = local.x / (depth * tanHalf * Aspect());
    float y = local.y / (depth * tanHalf);
    // Returns the real z, not the adjusted depth, so callers can tell points behind the camera and
    // convert back.
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3 &viewport) const {
    float tanHalf = TanHalfFov();
    float depth = viewport.z;
    // Undoes the projection: viewport (0.75, 0.75, 2) with the same lens gives local (2, 1, 2)
    // again. A z of 0 gives the camera's own position whatever x and y are.
    glm::vec3 local{(viewport.x * 2.0f - 1.0f) * depth * tanHalf * Aspect(),
                    (viewport.y * 2.0f - 1.0f) * depth * tanHalf, depth};
    return FromCameraSpace(local);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3 &screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3 &viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3 &world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3 &screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

ScreenRay Camera::ViewportPointToRay(const glm::vec3 &viewport) const {
    float tanHalf = TanHalfFov();
    glm::vec3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
    ScreenRay ray;
    // Local z is 1 here, so scaling by the near distance puts the origin exactly on the near
    // plane. Normalizing must wait until the direction, or off-centre rays would start short of
    // it.
    ray.origin = FromCameraSpace(local * _nearClipPlane);
    ray.direction = glm::normalize(GetTransform().Rotation() * local);
    return ray;
}

ScreenRay Camera::ScreenPointToRay(const glm::vec3 &screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

std::optional<PointerRay> Camera::PointerRayThrough(glm::vec2 screen) const {
    // The pointer is in screen pixels, which do not map onto a camera that draws to a texture.
    if (!IsActiveAndEnabled() || _targetTexture != nullptr)
        return std::nullopt;
    ScreenRay ray = ScreenPointToRay({screen, 0.0f});
    return PointerRay{ray.origin, ray.direction};
}

bool Camera::IsMainCamera() const {
    // Looks at the component's own switch and the tag, not at whether the object is active; Main()
    // gets that from the running set.
    return Enabled() && GameObject().CompareTag(kMainCameraTag);
}

void Camera::OnEnable() {
    RunningSet<Camera>::Join(*this);
}

void Camera::OnDisable() {
    RunningSet<Camera>::Leave(*this);
}

Camera *Camera::Main(const SceneManager &scenes) {
    for (Camera *camera : RunningSet<Camera>::Of(scenes).InSceneOrder()) {
        if (camera->IsMainCamera())
            return camera;
    }
    return nullptr;
}

std::vector<Camera *> Camera::InDrawOrder(const SceneManager &scenes) {
    std::vector<Camera *> cameras = RunningSet<Camera>::Of(scenes).InSceneOrder();
    // Must be stable to keep scene order among equal depths: A, B, C with depths 1, 0, 1 draw as
    // B, A, C.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera *a, const Camera *b) { return a->_depth < b->_depth; });
    return cameras;
}

void Camera::Register(TypeRegistry &registry) {
    registry.Enum<CameraClear>("CameraClear", {{"SolidColor", CameraClear::SolidColor},
                                               {"DepthOnly", CameraClear::DepthOnly},
                                               {"Nothing", CameraClear::Nothing}});
    registry.Type<RenderTexture>("RenderTexture")
        .Field("width", &RenderTexture::width)
        .Field("height", &RenderTexture::height);
    // Fields are bound directly and bypass the setters, so a loaded field of view can be out of
    // range until ClampedFov() reads it.
    registry.Type<Camera>("Camera")
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane)
        .Field("cullingMask", &Camera::_cullingMask)
        .Field("depth", &Camera::_depth)
        .Field("clearFlags", &Camera::_clearFlags)
        .Field("backgroundColor", &Camera::_backgroundColor)
        .Field("targetTexture", &Camera::_targetTexture);
}

} // namespace engine
