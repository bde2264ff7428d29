/*
 * Averages the frame rate over windows of at least half a second. OnUpdate passes each step to
 * Count, which adds up frames and time and, once a window is full, stores the rate and starts
 * again.
 */
#include "game/screens/console/FrameRateMonitor.h"

#include "engine/kernel/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void FrameRateMonitor::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<FrameRateMonitor>("FrameRateMonitor").Field("text", &FrameRateMonitor::text);
}

void FrameRateMonitor::OnUpdate(float dt) {
    engine::SceneManager *scenes = GameObject().Manager();
    // Without a manager or a clock the step falls back to dt.
    const engine::Time *clock = scenes != nullptr ? scenes->Clock() : nullptr;
    // The scaled step stops at time scale 0; the rate must not.
    Count(clock != nullptr ? clock->UnscaledDeltaTime() : dt);
}

void FrameRateMonitor::Count(float unscaledDt) {
    ++_frames;
    _elapsed += unscaledDt;
    if (_elapsed < kPeriod)
        return;
    // Divides by the time that really passed, not by kPeriod: 30 frames in 0.6 s give 50 FPS.
    _framesPerSecond = static_cast<float>(_frames) / _elapsed;
    _frames = 0;
    _elapsed = 0.0f;
    if (engine::Text *shown = text.Get())
        shown->text = fmt::format("{:.0f} FPS", _framesPerSecond);
}

} // namespace game
