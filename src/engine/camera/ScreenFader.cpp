/*
 * Limits the alpha set from code to 0..1, so 1.3 is stored as 1, and registers both fields.
 */
#include "engine/camera/ScreenFader.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine {

void ScreenFader::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void ScreenFader::Register(TypeRegistry &registry) {
    registry.Type<ScreenFader>("ScreenFader").Field("color", &ScreenFader::_color).Field("alpha", &ScreenFader::_alpha);
}

} // namespace engine
