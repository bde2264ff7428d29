/*
 * Sets the canvas scaler's match value to one of its two extremes by comparing the screen's
 * width-to-height ratio with a threshold that can be set per object.
 */
#include "game/ui_framework/CanvasMatcher.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace game {

void CanvasMatcher::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CanvasMatcher>("CanvasMatcher")
        .Field("MIN_SCREEN_FACTOR_MATCH", &CanvasMatcher::MIN_SCREEN_FACTOR_MATCH);
}

void CanvasMatcher::OnStart() {
    auto *scaler = GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr) {
        engine::Log::Error("CanvasMatcher", "component CanvasScaler not found " + Name());
        return;
    }
    const float aspect = engine::Screen::Width() / engine::Screen::Height();
    // A screen of 1080 by 1920 gives 0, one of 2400 by 1080 gives 1.
    scaler->matchWidthOrHeight = MIN_SCREEN_FACTOR_MATCH > aspect ? 0.0f : 1.0f;
}

} // namespace game
