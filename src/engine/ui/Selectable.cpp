/*
 * Answers whether a control may be used and what colour its graphics take, the two being decided
 * separately: the colour looks at the `interactable` switch alone.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::RegisterFields(TypeRegistry &registry) {
    registry.Type<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("disabledColor", &Selectable::disabledColor);
}

Color Selectable::DrawnColor(const SceneObject &object, Color color) {
    const auto *control = object.GetComponent<Selectable>();
    if (control == nullptr || control->interactable)
        return color;
    const Color &grey = control->disabledColor;
    // Alphas multiply, so a faded graphic stays faded: 0.5 under a disabled alpha of 0.8 is drawn
    // at 0.4.
    return {grey.r, grey.g, grey.b, color.a * grey.a};
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsDestroyed() && !GameObject().IsDestroyPending() &&
           CanvasGroup::AllowsInteraction(GameObject());
}

RectTransform *Selectable::Rect() const {
    return GetComponent<RectTransform>();
}

} // namespace engine
