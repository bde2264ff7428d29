#pragma once
// Scales a screen-space canvas with the screen. With a reference resolution
// the factor blends the width ratio and the height ratio in log space by the
// match value (0 matches width, 1 height); constant pixel size uses its
// scale factor as given.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class TypeRegistry;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f; // clamped to 0..1 when used
    float scaleFactor = 1.0f;        // constant pixel size only

    // Canvas units to pixels on a screen of this size.
    float FactorFor(glm::vec2 screen) const;
};

} // namespace engine
