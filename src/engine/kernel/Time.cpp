/*
 * Moves the game's clocks forward by one frame, and keeps the old scale or step length when a new
 * one is refused.
 */
#include "engine/kernel/Time.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float scale) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0.0f)) {
        Log::Assert("Time", Log::Format("time scale must be zero or more, got {0}", scale));
        return;
    }
    _timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Assert("Time", Log::Format("fixed delta time must be positive, got {0}", seconds));
        return;
    }
    _fixedDeltaTime = seconds;
}

void Time::BeginFrame(double realNow) {
    // A source that steps back (or a first reading before start) gives a zero delta.
    double delta = std::clamp(realNow - _realTime, 0.0, kMaxDeltaTime);
    // After a one-second stall this moves the full second, while delta is 1/3; the missing 2/3 is
    // never made up.
    _realTime = std::max(_realTime, realNow);
    _unscaledDeltaTime = static_cast<float>(delta);
    _deltaTime = static_cast<float>(delta * _timeScale);
    _unscaledTime += delta;
    _time += delta * _timeScale;
    ++_frameCount;
}

} // namespace engine
