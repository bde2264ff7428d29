/*
 * Turns a screen size into the number of pixels per canvas unit, either as a fixed factor or from
 * the ratios to a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::RegisterFields(TypeRegistry &registry) {
    registry.Enum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                       {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    registry.Type<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

// A constant factor that is zero or negative falls back to 1, so callers can divide by it.
float CanvasScaler::FactorFor(glm::vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A zero or negative reference would make the canvas infinite; treat it as one pixel per unit.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving evenly. A 2160 x 1920 screen against 1080 x
    // 1920 gives logs 1 and 0; match 0.5 yields 2^0.5, about 1.41.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace engine
