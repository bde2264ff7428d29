#pragma once
// A full-screen colour over everything a frame draws, for fades. The
// renderer draws `Color()` with `Alpha()` on top when the alpha is above 0.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeRegistry;

class ScreenFader final : public Component {
public:
    // The colour's own alpha is ignored; Alpha() is the cover.
    const Color &GetColor() const { return _color; }
    void SetColor(const Color &color) { _color = color; }
    float Alpha() const { return _alpha; }
    // Kept within 0..1.
    void SetAlpha(float alpha);

    static void Register(TypeRegistry &registry);

private:
    Color _color{0.0f, 0.0f, 0.0f, 1.0f};
    float _alpha = 0.0f;
};

} // namespace engine
