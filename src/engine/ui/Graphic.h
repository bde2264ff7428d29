#pragma once
// Base of everything a canvas draws: a colour and whether pointers hit it.
// Pointers hit a graphic inside its rectangle when `raycastTarget` is set,
// whatever its colour's alpha.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class TypeRegistry;

class Graphic : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    Color color;
    bool raycastTarget = true;

    RectTransform *Rect() const;
    // Replaces only the alpha of the colour.
    void SetAlpha(float alpha) { color.a = alpha; }
};

} // namespace engine
