/*
 * Funnels pointer clicks and scripted clicks through one interactability check before the click
 * stream fires, so both obey the same rule.
 */
#include "engine/ui/Button.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

void Button::RegisterFields(TypeRegistry &registry) {
    registry.Type<Button>("Button").Base<Selectable>();
}

bool Button::Click() {
    if (!IsInteractable())
        return false;
    _click.OnNext();
    return true;
}

void Button::OnPointerClick(const PointerEventData &) {
    Click();
}

} // namespace engine
