#include "engine/ui/Selectable.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::RegisterFields(TypeRegistry &registry) {
    registry.Type<Selectable>("Selectable").Field("interactable", &Selectable::interactable);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsDestroyed() && !GameObject().IsDestroyPending() &&
           CanvasGroup::AllowsInteraction(GameObject());
}

RectTransform *Selectable::Rect() const {
    return GetComponent<RectTransform>();
}

} // namespace engine
