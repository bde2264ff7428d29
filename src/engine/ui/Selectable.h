#pragma once
// Base of the controls (button, toggle, slider, dropdown, input field,
// scroll view): the `interactable` switch, joined with every canvas group
// above and the component's own running state. While the switch is off the
// graphics of the control's own object are drawn in `disabledColor`.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class SceneObject;
class TypeRegistry;

class Selectable : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    bool interactable = true;
    Color disabledColor{0.65f, 0.65f, 0.65f, 1.0f}; // the own graphics' colour while not interactable

    // `color` as drawn: the disabled colour (alpha multiplied) while the
    // switch on this object's control is off.
    static Color DrawnColor(const SceneObject &object, Color color);

    // Active, enabled, interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    RectTransform *Rect() const;
};

} // namespace engine
