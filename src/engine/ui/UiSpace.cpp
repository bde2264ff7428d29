/*
 * Maps points between the screen and a UI rectangle's local space, and walks a canvas's graphics
 * together with their clip rectangles. CanvasOf is the shared first step, and the canvas it finds
 * decides the path. On a screen-space canvas the canvas itself converts between pixels and world;
 * otherwise a camera ray is met with the rectangle's plane. ForEachGraphic gathers the scroll
 * viewports first, and Walk then narrows the clip through ScreenRectOf on the way down.
 */
#include "engine/ui/UiSpace.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <set>

namespace engine::ui_space {

// The climb starts at the object itself and goes on past the first hit, so with nested canvases
// the topmost one wins.
Canvas *CanvasOf(const SceneObject &object) {
    Canvas *found = nullptr;
    for (const Transform *at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (auto *canvas = at->GameObject().GetComponent<Canvas>())
            found = canvas;
    }
    return found;
}

const IPointerCamera *MainPointerCamera(const SceneManager &scenes) {
    for (const IPointerCamera *camera : scenes.FindObjectsOfType<IPointerCamera>()) {
        if (camera->IsMainCamera())
            return camera;
    }
    return nullptr;
}

// A worldCamera object without a pointer camera component falls back to mainCamera, just as an
// unset worldCamera does.
std::optional<PointerRay> PointerRayInto(const Canvas &canvas, glm::vec2 screen, const IPointerCamera *mainCamera) {
    const IPointerCamera *camera = mainCamera;
    if (const SceneObject *eye = canvas.worldCamera.Get()) {
        if (const auto *own = eye->GetComponent<IPointerCamera>())
            camera = own;
    }
    return camera != nullptr ? camera->PointerRayThrough(screen) : std::nullopt;
}

std::optional<glm::vec2> RayToLocal(RectTransform &rect, const PointerRay &ray) {
    rect.WorldCorners(); // brings the transforms above up to date
    const Transform &transform = rect.GetTransform();
    const glm::vec3 normal = transform.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float along = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero below.
    if (std::fabs(along) < 1e-6f)
        return std::nullopt;
    // Distance along the ray to the plane through the rectangle's position: from z -10 looking
    // along +z at a plane at z 0 it is 10 / 1 = 10. A negative result lies behind the ray's
    // origin.
    const float distance = glm::dot(transform.Position() - ray.origin, normal) / along;
    if (distance < 0.0f)
        return std::nullopt;
    return glm::vec2(transform.InverseTransformPoint(ray.origin + ray.direction * distance));
}

std::optional<glm::vec2> ScreenToLocal(RectTransform &rect, glm::vec2 screen) {
    Canvas *canvas = CanvasOf(rect.GameObject());
    if (canvas == nullptr)
        return std::nullopt;
    if (!canvas->IsScreenSpace()) {
        const SceneManager *scenes = canvas->GameObject().Manager();
        const IPointerCamera *mainCamera = scenes != nullptr ? MainPointerCamera(*scenes) : nullptr;
        std::optional<PointerRay> ray = PointerRayInto(*canvas, screen, mainCamera);
        return ray ? RayToLocal(rect, *ray) : std::nullopt;
    }
    rect.WorldCorners(); // brings the transforms above up to date
    return glm::vec2(rect.GetTransform().InverseTransformPoint(canvas->ScreenToWorld(screen)));
}

std::optional<glm::vec2> LocalToScreen(RectTransform &rect, glm::vec2 local) {
    Canvas *canvas = CanvasOf(rect.GameObject());
    if (canvas == nullptr || !canvas->IsScreenSpace())
        return std::nullopt;
    rect.WorldCorners();
    return canvas->WorldToScreen(rect.GetTransform().TransformPoint({local.x, local.y, 0.0f}));
}

std::optional<UiRect> ScreenRectOf(RectTransform &rect) {
    Canvas *canvas = CanvasOf(rect.GameObject());
    if (canvas == nullptr || !canvas->IsScreenSpace())
        return std::nullopt;
    // Starting from inverted infinities lets the first corner set both bounds. A rotated rectangle
    // gets the upright box around its corners.
    glm::vec2 min(INFINITY);
    glm::vec2 max(-INFINITY);
    for (const glm::vec3 &corner : rect.WorldCorners()) {
        glm::vec2 screen = canvas->WorldToScreen(corner);
        min = glm::min(min, screen);
        max = glm::max(max, screen);
    }
    return UiRect::FromMinMax(min, max);
}

namespace {

// The clip is passed by value, so narrowing it reaches this object and its descendants but not its
// siblings. An inactive object ends the walk for its whole subtree, while a disabled graphic skips
// just itself.
void Walk(SceneObject &object, const std::set<const SceneObject *> &viewports, std::optional<UiRect> clip,
          const std::function<void(Graphic &, const std::optional<UiRect> &)> &visit) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending())
        return;
    if (viewports.contains(&object)) {
        if (auto *rect = object.GetComponent<RectTransform>()) {
            // Without a screen rectangle the inherited clip stays. Otherwise nested viewports
            // intersect: x 0 to 100 with x 50 to 150 leaves 50 to 100.
            if (std::optional<UiRect> own = ScreenRectOf(*rect))
                clip = clip ? UiRect::Intersect(*clip, *own) : *own;
        }
    }
    for (Graphic *graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled())
            visit(*graphic, clip);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Walk(object.ChildAt(i), viewports, clip, visit);
}

} // namespace

void ForEachGraphic(Canvas &canvas, const std::function<void(Graphic &, const std::optional<UiRect> &)> &visit) {
    // A disabled scroll view adds no viewport, so its content keeps the clip from above.
    std::set<const SceneObject *> viewports;
    for (ScrollView *scroll : canvas.GetComponentsInChildren<ScrollView>()) {
        if (!scroll->Enabled())
            continue;
        if (RectTransform *view = scroll->ViewRect())
            viewports.insert(&view->GameObject());
    }
    Walk(canvas.GameObject(), viewports, std::nullopt, visit);
}

} // namespace engine::ui_space
