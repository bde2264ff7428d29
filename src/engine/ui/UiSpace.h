#pragma once
// Conversions between screen pixels and a UI object's local space, through
// the canvas the object belongs to.

#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;

namespace ui_space {
// The root canvas of the object's tree; nullptr when it is on none.
Canvas *CanvasOf(const SceneObject &object);
// The screen point in the rectangle's local space (the pivot at the origin);
// none off any screen-space canvas.
std::optional<glm::vec2> ScreenToLocal(RectTransform &rect, glm::vec2 screen);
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
