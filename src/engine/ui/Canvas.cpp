/*
 * Fits a tree of canvases to the screen and converts points between world space and screen pixels.
 * Work is done by the topmost canvas: Refresh climbs to it, writes its transform and rectangle,
 * records in _placed what they were computed for, then has the rectangle refresh with the new
 * values. RefreshIfStale compares that record and the live placement with the current screen, and
 * calls Refresh only on a difference. Enabling a canvas joins the running set before its first
 * refresh, and disabling leaves the set.
 */
#include "engine/ui/Canvas.h"

#include "engine/kernel/Log.h"
#include "engine/scene/RunningSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

void Canvas::RegisterFields(TypeRegistry &registry) {
    registry.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                                         {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                                         {"WorldSpace", CanvasRenderMode::WorldSpace}});
    registry.Type<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// Asks the topmost canvas, so a scaler on a nested canvas has no effect on the result.
float Canvas::ScaleFactor() const {
    return const_cast<Canvas *>(this)->RootCanvas().OwnScaleFactor();
}

float Canvas::OwnScaleFactor() const {
    if (!IsScreenSpace())
        return 1.0f;
    const CanvasScaler *scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr ? scaler->FactorFor(Screen::Size()) : 1.0f;
}

// The walk goes on to the top of the hierarchy and overwrites root at each canvas found, so with A
// above B above C, C gets A. A disabled canvas still counts, since only the component's presence
// is tested.
Canvas &Canvas::RootCanvas() {
    Canvas *root = this;
    for (Transform *at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        if (auto *canvas = at->GameObject().GetComponent<Canvas>())
            root = canvas;
    }
    return *root;
}

void Canvas::OnCreate() {
    // A canvas that comes or goes may change which canvas is its tree's root.
    if (SceneManager *scenes = GameObject().Manager())
        RunningSet<Canvas>::Of(*scenes).Touch();
}

void Canvas::OnEnable() {
    RunningSet<Canvas>::Join(*this);
    Refresh();
}

void Canvas::OnDisable() {
    RunningSet<Canvas>::Leave(*this);
}

void Canvas::OnDestroy() {
    OnCreate();
}

void Canvas::RefreshIfStale() {
    // A canvas that was never placed stops here, which keeps the _placed reads below valid. A
    // world-space canvas is compared by mode alone, so its content can move it freely.
    bool isStale = !_placed || _placed->mode != renderMode;
    if (!isStale && IsScreenSpace()) {
        const auto *rect = GetComponent<RectTransform>();
        glm::vec2 screen = Screen::Size();
        float factor = OwnScaleFactor();
        isStale = _placed->screen != screen || _placed->factor != factor || rect == nullptr ||
                  !HoldsPlacement(*rect, screen, factor);
    }
    if (isStale)
        Refresh();
}

// Exact float comparison works because the expected values are built from the same expressions
// Refresh uses. A change to the placement in one must be made in the other, or the canvas would
// look stale on each check.
bool Canvas::HoldsPlacement(const RectTransform &rect, glm::vec2 screen, float factor) const {
    const Transform &transform = GetTransform();
    return transform.LocalRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
           transform.LocalScale() == glm::vec3(factor, factor, 1.0f) &&
           transform.LocalPosition() == glm::vec3(screen.x * 0.5f, screen.y * 0.5f, 0.0f) &&
           rect._anchorMin == glm::vec2(0.5f) && rect._anchorMax == glm::vec2(0.5f) && rect._pivot == glm::vec2(0.5f) &&
           rect._sizeDelta == screen / factor && rect._anchoredPosition == screen * 0.5f;
}

void Canvas::Refresh() {
    Canvas &root = RootCanvas();
    // A nested canvas passes the request on and leaves its own _placed empty.
    if (&root != this) {
        root.Refresh();
        return;
    }
    auto *rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        if (!_hasReportedNoRect) {
            Log::ErrorF("Canvas", "\"{0}\" has no RectTransform; nothing on it is placed", GameObject().Name());
            _hasReportedNoRect = true;
        }
        // _placed stays unset here, so a later check tries again and a rectangle added afterwards
        // is picked up.
        return;
    }
    _placed = Placement{renderMode, Screen::Size(), 1.0f};
    if (IsScreenSpace()) {
        float factor = ScaleFactor();
        glm::vec2 screen = Screen::Size();
        _placed->factor = factor;
        Transform &transform = GetTransform();
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(glm::vec3(factor, factor, 1.0f));
        transform.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        // The root's anchors refer to a zero rectangle at the origin, so the
        // anchored position is the screen centre and the size the screen in canvas units.
        rect->_anchorMin = rect->_anchorMax = rect->_pivot = glm::vec2(0.5f);
        // For a 540 x 960 screen and factor 0.5 the size becomes 1080 x 1920 units, and the scale
        // of 0.5 brings it back to 540 x 960 pixels.
        rect->_sizeDelta = screen / factor;
        rect->_anchoredPosition = screen * 0.5f;
        rect->_written.reset(); // the canvas placed the transform itself
    }
    rect->Refresh(true);
}

// Canvas-local coordinates start at the screen centre, so half the screen is added after scaling
// units to pixels.
glm::vec2 Canvas::WorldToScreen(const glm::vec3 &world) const {
    const Canvas &root = const_cast<Canvas *>(this)->RootCanvas();
    glm::vec3 local = root.GetTransform().InverseTransformPoint(world);
    return Screen::Size() * 0.5f + glm::vec2(local) * ScaleFactor();
}

// Inverse of WorldToScreen on the canvas plane, z = 0. With a 540 x 960 screen and factor 0.5,
// pixel (540, 960) is local (540, 960), and pixel (270, 480) is local (0, 0).
glm::vec3 Canvas::ScreenToWorld(glm::vec2 screen) const {
    const Canvas &root = const_cast<Canvas *>(this)->RootCanvas();
    glm::vec2 local = (screen - Screen::Size() * 0.5f) / ScaleFactor();
    return root.GetTransform().TransformPoint({local.x, local.y, 0.0f});
}

Canvas *Canvas::FindByTag(const SceneManager &scenes, std::string_view tag) {
    SceneObject *object = scenes.FindWithTag(tag);
    if (object == nullptr) {
        Log::Error("Canvas", "Canvas " + std::string(tag) + " not found");
        return nullptr;
    }
    return object->GetComponent<Canvas>();
}

} // namespace engine
