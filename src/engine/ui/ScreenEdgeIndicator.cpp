/*
 * Shows an arrow at the screen's edge for each indicator whose object is out of view. Init
 * registers an indicator with a renderer, which makes one arrow image for it under its own object.
 * On each late update the renderer drops dead indicators, hides the arrows that are not needed and
 * has Place project the others through the camera. The result goes both to the arrow image and,
 * through SetArrow, back to the indicator.
 */
#include "engine/ui/ScreenEdgeIndicator.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSpace.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Degrees in one radian. Indicators store degrees, while the quaternion call takes radians.
constexpr float kDegrees = 57.29577951308232f;

} // namespace

void ScreenEdgeIndicator::RegisterFields(TypeRegistry &registry) {
    registry.Type<ScreenEdgeIndicator>("ScreenEdgeIndicator")
        .Field("arrowSprite", &ScreenEdgeIndicator::arrowSprite)
        .Field("color", &ScreenEdgeIndicator::color)
        .Field("arrowSize", &ScreenEdgeIndicator::arrowSize);
}

// Calling this again with the same renderer adds nothing, as both the list here and the renderer's
// entries are checked for duplicates.
void ScreenEdgeIndicator::Init(ScreenEdgeIndicatorRenderer &renderer) {
    const bool known = std::any_of(renderers.begin(), renderers.end(),
                                   [&renderer](const auto &item) { return item.Get() == &renderer; });
    if (!known)
        renderers.emplace_back(renderer);
    renderer.Add(*this);
}

// Hiding clears the arrow flag at once, but the image goes off at the renderer's next update;
// showing also waits for that update.
void ScreenEdgeIndicator::Show(bool value) {
    _isShown = value;
    if (!value)
        _isArrowVisible = false;
}

void ScreenEdgeIndicator::SetCamera(const IPointerCamera *camera) {
    for (const auto &renderer : renderers)
        if (ScreenEdgeIndicatorRenderer *live = renderer.Get())
            live->SetCamera(camera);
}

void ScreenEdgeIndicator::SetArrow(bool visible, glm::vec2 position, float angle) {
    _isArrowVisible = visible;
    _arrowPosition = position;
    _arrowAngle = angle;
}

void ScreenEdgeIndicatorRenderer::RegisterFields(TypeRegistry &registry) {
    registry.Type<ScreenEdgeIndicatorRenderer>("ScreenEdgeIndicatorRenderer")
        .Field("edgeMargin", &ScreenEdgeIndicatorRenderer::edgeMargin);
}

void ScreenEdgeIndicatorRenderer::SetCamera(const IPointerCamera *camera) {
    // The interface pointer cannot tell whether the camera still exists, so a reference to the
    // same object as a component is kept beside it and checked before each use.
    _camera = camera;
    _cameraObject = dynamic_cast<const Component *>(camera) != nullptr
                        ? ObjectRef<Component>(const_cast<Component *>(dynamic_cast<const Component *>(camera)))
                        : ObjectRef<Component>();
}

void ScreenEdgeIndicatorRenderer::Add(ScreenEdgeIndicator &indicator) {
    for (const Entry &entry : _entries)
        if (entry.indicator.Get() == &indicator)
            return;
    Image *arrow = MakeArrow(indicator);
    _entries.push_back({ObjectRef<ScreenEdgeIndicator>(indicator), ObjectRef<Image>(arrow)});
}

Image *ScreenEdgeIndicatorRenderer::MakeArrow(const ScreenEdgeIndicator &indicator) {
    SceneManager *scenes = GameObject().Manager();
    // Without a manager the entry keeps a null arrow, and UpdateIndicators then reports the
    // indicator's arrow as not visible.
    if (scenes == nullptr)
        return nullptr;
    SceneObject &object = scenes->CreateObject("EdgeArrow");
    object.GetTransform().SetParent(&GetTransform(), false);
    auto &rect = object.AddComponent<RectTransform>();
    // Both anchors at the bottom-left corner make the anchored position count from there, as
    // screen pixels do. Place relies on this, so the renderer's rectangle must have its
    // bottom-left corner at the screen's.
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetSizeDelta(indicator.arrowSize);
    auto &image = object.AddComponent<Image>();
    image.sprite = indicator.arrowSprite;
    image.color = indicator.color;
    image.raycastTarget = false;
    // Shown and hidden through the image alone: toggling the object would
    // walk its components with a fresh list every time.
    image.SetEnabled(false);
    return &image;
}

// Keeps the current camera while its component lives, even if another becomes the main one. Once
// it is gone, each call looks for the main camera until one is found.
const IPointerCamera *ScreenEdgeIndicatorRenderer::Camera() const {
    if (_camera != nullptr && _cameraObject.Get() != nullptr)
        return _camera;
    _camera = nullptr;
    if (const SceneManager *scenes = GameObject().Manager()) {
        _camera = ui_space::MainPointerCamera(*scenes);
        _cameraObject = ObjectRef<Component>(const_cast<Component *>(dynamic_cast<const Component *>(_camera)));
    }
    return _cameraObject.Get() != nullptr ? _camera : nullptr;
}

void ScreenEdgeIndicatorRenderer::OnLateUpdate(float) {
    UpdateIndicators();
}

void ScreenEdgeIndicatorRenderer::OnDestroy() {
    _entries.clear();
}

void ScreenEdgeIndicatorRenderer::UpdateIndicators() {
    const IPointerCamera *camera = Camera();
    const glm::vec2 screen = Screen::Size();
    // Dropped indicators take their arrows with them; erase keeps the buffer.
    auto gone = std::remove_if(_entries.begin(), _entries.end(), [](const Entry &entry) {
        if (entry.indicator.Get() != nullptr)
            return false;
        if (Image *arrow = entry.arrow.Get())
            arrow->SetEnabled(false);
        return true;
    });
    _entries.erase(gone, _entries.end());
    for (Entry &entry : _entries) {
        // Entries with a dead indicator were erased above, so this is not null.
        ScreenEdgeIndicator &indicator = *entry.indicator.Get();
        Image *arrow = entry.arrow.Get();
        if (camera == nullptr || arrow == nullptr || !indicator.IsShown() ||
            !indicator.GameObject().ActiveInHierarchy() || !indicator.Enabled()) {
            // The last position and angle are kept; only the visible flag changes.
            indicator.SetArrow(false, indicator.ArrowPosition(), indicator.ArrowAngle());
            if (arrow != nullptr)
                arrow->SetEnabled(false);
            continue;
        }
        Place(indicator, *arrow, *camera, screen);
    }
}

void ScreenEdgeIndicatorRenderer::Place(ScreenEdgeIndicator &indicator, Image &arrow, const IPointerCamera &camera,
                                        glm::vec2 screen) {
    const glm::vec3 point = camera.WorldToScreenPoint(indicator.GetTransform().Position());
    // A depth of exactly 0 counts as behind, so such a point is never on screen.
    const bool inFront = point.z > 0.0f;
    const bool onScreen = inFront && point.x >= 0.0f && point.x <= screen.x && point.y >= 0.0f && point.y <= screen.y;
    if (onScreen) {
        indicator.SetArrow(false, glm::vec2(point), indicator.ArrowAngle());
        arrow.SetEnabled(false);
        return;
    }
    const glm::vec2 centre = screen * 0.5f;
    glm::vec2 direction = glm::vec2(point) - centre;
    // Behind the camera the projection mirrors through the centre.
    if (!inFront)
        direction = -direction;
    // A point at the centre gives no direction, so the arrow goes to the middle of the bottom
    // edge.
    if (glm::dot(direction, direction) < 1e-6f)
        direction = glm::vec2(0.0f, -1.0f);
    // The lower limit of 1 keeps a margin larger than half the screen from turning the arrow to
    // the opposite side.
    const glm::vec2 half = glm::max(centre - glm::vec2(edgeMargin), glm::vec2(1.0f));
    // Scales the direction until it meets the nearer side of the inset box. On a 720 by 1280
    // screen with a margin of 60, half is (300, 580); a point at (1560, 940) gives direction
    // (1200, 300), scale min(0.25, 1.93) = 0.25 and position (660, 715). The small floors avoid
    // division by zero when the direction runs along an axis.
    const float scale =
        std::min(half.x / std::max(std::abs(direction.x), 1e-6f), half.y / std::max(std::abs(direction.y), 1e-6f));
    const glm::vec2 position = centre + direction * scale;
    const float angle = std::atan2(direction.y, direction.x) * kDegrees;
    indicator.SetArrow(true, position, angle);

    arrow.SetEnabled(true);
    // Sprite and colour are copied on each placement, so later changes to the indicator show.
    // `arrowSize` is read only when the arrow is made.
    arrow.sprite = indicator.arrowSprite;
    arrow.color = indicator.color;
    const Canvas *canvas = GetComponentInParent<Canvas>();
    const float factor = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // Turns screen pixels into canvas units: at a scale factor of 2, x 660 becomes 330.
    if (RectTransform *rect = arrow.GetComponent<RectTransform>())
        rect->SetAnchoredPosition(position / factor);
    // Angle 0 points right and grows anticlockwise, so the sprite has to point right when
    // unrotated.
    arrow.GetTransform().SetLocalRotation(glm::angleAxis(angle / kDegrees, glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace engine
