/*
 * Anchors a rectangle to the screen's safe area and reports the insets left outside it. Enabling
 * joins the running set and applies the area at once; disabling leaves the set but keeps the last
 * placement.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/RunningSet.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSpace.h"

namespace engine {

void SafeArea::RegisterFields(TypeRegistry &registry) {
    registry.Type<SafeArea>("SafeArea");
}

void SafeArea::OnEnable() {
    RunningSet<SafeArea>::Join(*this);
    Apply();
}

void SafeArea::OnDisable() {
    RunningSet<SafeArea>::Leave(*this);
}

void SafeArea::Apply() {
    auto *rect = GetComponent<RectTransform>();
    if (rect == nullptr)
        return;
    glm::vec2 screen = Screen::Size();
    UiRect safe = Screen::SafeArea();
    // As fractions of the screen: on a height of 1280, a safe area from y 40 to 1200 gives anchors
    // 0.03125 and 0.9375.
    glm::vec2 min = safe.Min() / screen;
    glm::vec2 max = safe.Max() / screen;
    // Each setter refreshes the whole subtree, so they are skipped when nothing differs.
    if (rect->AnchorMin() != min || rect->AnchorMax() != max || rect->SizeDelta() != glm::vec2(0.0f) ||
        rect->AnchoredPosition() != glm::vec2(0.0f)) {
        rect->SetAnchors(min, max);
        rect->SetSizeDelta(glm::vec2(0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

UiRect SafeArea::UnsafeRect() const {
    glm::vec2 screen = Screen::Size();
    UiRect safe = Screen::SafeArea();
    Canvas *canvas = ui_space::CanvasOf(GameObject());
    float factor = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // With those numbers and a scale factor of 2, y is 20 and height 60, leaving 40 for the top.
    return UiRect{safe.x / factor, safe.y / factor, (screen.x - safe.width) / factor,
                  (screen.y - safe.height) / factor};
}

} // namespace engine
