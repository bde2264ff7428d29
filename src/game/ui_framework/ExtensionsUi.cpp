/*
 * Turns amounts into short texts, finds canvases by tag and does the geometry for centring a
 * scroll view. The floating-point texts come from std::to_chars, which writes "." whatever the
 * locale. For centring, ScrollToCenter measures the target in the viewport's local space,
 * NormalizeScrollDistance turns that distance into a share of the scrollable length, and the
 * resulting position is either set at once or tweened through the runner of UiViewExtensions.
 */
#include "game/ui_framework/ExtensionsUi.h"

#include "game/ui_framework/UiViewExtensions.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace game {
namespace {

constexpr const char *kOwner = "ExtensionsUi";

// "%.15g": at most 15 significant digits, no trailing zeros, "." always.
std::string General15(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// Falls back to the scroll view's own rectangle when no viewport is set; its object must then have
// a RectTransform.
engine::RectTransform &Viewport(engine::ScrollView &scrollRect) {
    engine::RectTransform *viewport = scrollRect.ViewRect();
    return viewport != nullptr ? *viewport : *scrollRect.GameObject().GetComponent<engine::RectTransform>();
}

UiBounds RectBounds(const engine::RectTransform &rect) {
    const engine::UiRect local = rect.Rect();
    return {glm::vec3(local.Center(), 0.0f), glm::vec3(local.Size(), 0.0f)};
}

} // namespace

std::string ExtensionsUi::FormatNumber(int32_t value) {
    if (value <= 999)
        return std::to_string(value);
    double x = value;
    size_t index = 0;
    // The largest int32_t stops after three divisions as "2.1B", so index stays well inside Units.
    do {
        x /= 1000.0;
        ++index;
    } while (x >= 1000.0);
    // 1999 gives x = 1.999, cut to 19 and scaled back to 1.9. The product can be off in its last
    // binary digits, which printing 15 significant digits hides.
    const double cut = std::trunc(x * 10.0) * 0.1;
    return General15(cut) + std::string(Units[index]);
}

std::string ExtensionsUi::FormatWhole(float value) {
    // -0.4 rounds to -0.0, which equals 0.0 and so gives an empty text; infinity and NaN go to
    // FloatText.
    const double whole = std::round(static_cast<double>(value));
    if (whole == 0.0 || !std::isfinite(whole))
        return std::isfinite(whole) ? std::string() : FloatText(value);
    return General15(whole);
}

std::string ExtensionsUi::FormatOneDecimal(float value) {
    // Rounding before the split lets a carry reach the whole part: 9.96 becomes 100 tenths and
    // prints "10". The sign is kept apart, so -0.5 gives "-.5".
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    if (tenths == 0.0 || !std::isfinite(tenths))
        return std::isfinite(tenths) ? std::string() : FloatText(value);
    const double magnitude = std::fabs(tenths);
    const double whole = std::floor(magnitude / 10.0);
    const int decimal = static_cast<int>(magnitude - whole * 10.0);
    std::string text = tenths < 0.0 ? "-" : "";
    if (whole > 0.0)
        text += General15(whole);
    if (decimal != 0)
        text += "." + std::to_string(decimal);
    return text;
}

std::string ExtensionsUi::FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

engine::Canvas *ExtensionsUi::GetCanvas(const engine::SceneManager &scenes, std::string_view tag) {
    engine::SceneObject *object = scenes.FindWithTag(tag);
    if (object == nullptr) {
        engine::Log::Error(kOwner, "Canvas " + std::string(tag) + " not found");
        return nullptr;
    }
    return object->GetComponent<engine::Canvas>();
}

engine::Canvas *ExtensionsUi::GetCanvasInChildren(std::string_view tag, engine::Transform &root) {
    for (engine::Canvas *canvas : root.GameObject().GetComponentsInChildren<engine::Canvas>())
        if (canvas->GameObject().CompareTag(tag))
            return canvas;
    engine::Log::Error(kOwner, "GetCanvasInChildren Canvas " + std::string(tag) + " not found");
    return nullptr;
}

void ExtensionsUi::SetAlpha(engine::Image &image, float alpha) {
    image.SetAlpha(alpha);
}

void ExtensionsUi::SetAlpha(engine::Text &text, float alpha) {
    text.SetAlpha(alpha);
}

void ExtensionsUi::SetPositionAndSizeToRect(engine::RectTransform &transform, const engine::UiRect &position) {
    transform.SetAnchoredPosition({position.x, position.y});
    transform.SetSizeDelta({position.width, position.height});
}

UiBounds ExtensionsUi::TransformBoundsTo(engine::RectTransform *source, engine::Transform &target) {
    if (source == nullptr)
        return {};
    // The infinite start values let the first corner set both limits. Corners are compared after
    // conversion because a rotated source can have its extremes at different corners in the
    // target's space.
    glm::vec3 min(INFINITY);
    glm::vec3 max(-INFINITY);
    for (const glm::vec3 &corner : source->WorldCorners()) {
        const glm::vec3 local = target.InverseTransformPoint(corner);
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    return {(min + max) * 0.5f, max - min};
}

float ExtensionsUi::NormalizeScrollDistance(engine::ScrollView &scrollRect, int axis, float distance) {
    if (axis < 0 || axis > 2)
        throw std::out_of_range("axis: " + std::to_string(axis) + " is out of range");
    engine::RectTransform &viewport = Viewport(scrollRect);
    const UiBounds view = RectBounds(viewport);
    const UiBounds content = TransformBoundsTo(scrollRect.content.Get(), viewport.GetTransform());
    // Content 1000 high in a viewport 400 high leaves 600, so a distance of 150 gives 0.25.
    // Content smaller than the viewport makes this negative and flips the result's sign.
    const float scrollable = content.size[axis] - view.size[axis];
    // Content exactly as large as the viewport cannot scroll; 0 keeps the
    // position where the division would give infinity or NaN.
    if (scrollable == 0.0f)
        return 0.0f;
    return distance / scrollable;
}

void ExtensionsUi::ScrollToCenter(engine::ScrollView &scrollRect, engine::RectTransform &target, float duration,
                                  std::function<void()> complete, engine::Ease easeType) {
    engine::RectTransform &viewport = Viewport(scrollRect);
    // Both centres are in the viewport's local space. A target 150 below the middle gives a
    // distance of 150; with 600 scrollable, a current position of 1 becomes 0.75.
    const float distance = viewport.Rect().Center().y - TransformBoundsTo(&target, viewport.GetTransform()).center.y;
    const float current = scrollRect.VerticalNormalizedPosition();
    const float position = std::clamp(current - NormalizeScrollDistance(scrollRect, 1, distance), 0.0f, 1.0f);
    if (duration > 0.0f) {
        // The tween's callback runs after this call returns, so it holds a reference it can test
        // instead of a raw pointer. Start and end are fixed here; later layout changes do not move
        // the goal.
        engine::ObjectRef<engine::ScrollView> ref(scrollRect);
        engine::Tween scroll =
            UiViewExtensions::Runner().FromTo<float>(current, position, duration, [ref](float value) {
                if (ref)
                    ref->SetVerticalNormalizedPosition(value);
            });
        scroll.SetEase(easeType);
        engine::TieTo(scroll, scrollRect.GameObject());
        if (complete)
            scroll.OnComplete(std::move(complete));
        return;
    }
    scrollRect.SetVerticalNormalizedPosition(position);
    if (complete)
        complete();
}

} // namespace game
