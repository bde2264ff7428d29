#pragma once
// The root of a UI tree. Screen-space canvases (overlay, or camera with a
// world camera and a plane distance) fill the screen: the canvas sizes its
// own rectangle to the screen in canvas units and places its transform so
// that world x, y of everything below are screen pixels (origin bottom-left).
// A world-space canvas keeps the rectangle and transform its content gives.
// Canvases draw in ascending sort order, equal orders in scene order; a
// canvas below another canvas is part of that canvas's tree. Canvases are
// found by the tag of their object ("CanvasUI", "CanvasFx", "CanvasDynamic",
// "CanvasDebug").

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine {

class RectTransform;
class SceneManager;
class TypeRegistry;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

namespace CanvasTags {
inline constexpr std::string_view kUi = "CanvasUI";
inline constexpr std::string_view kFx = "CanvasFx";
inline constexpr std::string_view kDynamic = "CanvasDynamic";
inline constexpr std::string_view kDebug = "CanvasDebug";
} // namespace CanvasTags

class Canvas : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // The camera's scene object for camera and world-space canvases.
    ObjectRef<SceneObject> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    bool IsScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
    // Canvas units to screen pixels (the scaler's factor; 1 without one).
    float ScaleFactor() const;
    // The nearest canvas above, or this one when it is the tree's root.
    Canvas &RootCanvas();

    // Sizes and places a screen-space root canvas for the current screen and
    // re-places every rectangle below it.
    void Refresh();
    // Refreshes a root canvas (the UI system calls it on each, each frame)
    // when the screen, the scale factor or the render mode changed since its
    // last refresh, or its own placement was moved. Rectangles below follow
    // their own changes at once and need no frame for it.
    void RefreshIfStale();
    // A world point of this canvas's tree in screen pixels (screen space only).
    glm::vec2 WorldToScreen(const glm::vec3 &world) const;
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;

    // The active object with `tag` and its canvas; a missing one is logged
    // ("Canvas <tag> not found") and gives nullptr.
    static Canvas *FindByTag(const SceneManager &scenes, std::string_view tag);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Placement {
        CanvasRenderMode mode;
        glm::vec2 screen;
        float factor;
    };
    // The factor of this canvas as a root.
    float OwnScaleFactor() const;
    // The screen-space placement Refresh gave the root is still in place.
    bool HoldsPlacement(const RectTransform &rect, glm::vec2 screen, float factor) const;

    std::optional<Placement> _placed; // what the last refresh of this root was for
    bool _hasReportedNoRect = false;  // one line per canvas, not one per frame
};

} // namespace engine
