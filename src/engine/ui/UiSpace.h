#pragma once
// Conversions between screen pixels and a UI object's local space, through
// the canvas the object belongs to.

#include "engine/ui/PointerCamera.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class SceneManager;
class SceneObject;

namespace ui_space {
// The root canvas of the object's tree; nullptr when it is on none.
Canvas *CanvasOf(const SceneObject &object);
// The screen point in the rectangle's local space (the pivot at the origin).
// On a world-space canvas it is where the ray from the canvas's camera (the
// main camera without one) meets the rectangle's plane; none off any canvas,
// without a camera or where the ray misses the plane.
std::optional<glm::vec2> ScreenToLocal(RectTransform &rect, glm::vec2 screen);
// World-space canvases: the camera tagged main among the scene's pointer
// cameras; the ray a canvas is pointed at through (its own camera, else the
// main one; none without either); where a ray meets the rectangle's plane,
// in its local space (none when it runs along or away from the plane).
const IPointerCamera *MainPointerCamera(const SceneManager &scenes);
std::optional<PointerRay> PointerRayInto(const Canvas &canvas, glm::vec2 screen, const IPointerCamera *mainCamera);
std::optional<glm::vec2> RayToLocal(RectTransform &rect, const PointerRay &ray);
// A local point of the rectangle in screen pixels.
std::optional<glm::vec2> LocalToScreen(RectTransform &rect, glm::vec2 local);
// The screen-pixel bounds of a rectangle on a screen-space canvas.
std::optional<UiRect> ScreenRectOf(RectTransform &rect);

// Every enabled graphic on an active object of the canvas's tree, in draw
// order (parents before children, siblings in order), with the clip of the
// scroll viewports above it (none when unclipped; screen pixels).
void ForEachGraphic(Canvas &canvas, const std::function<void(Graphic &, const std::optional<UiRect> &)> &visit);
} // namespace ui_space

} // namespace engine
