#pragma once
// Base of the controls (button, toggle, slider, dropdown, input field,
// scroll view): the `interactable` switch, joined with every canvas group
// above and the component's own running state.

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class TypeRegistry;

class Selectable : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    bool interactable = true;

    // Active, enabled, interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    RectTransform *Rect() const;
};

} // namespace engine
