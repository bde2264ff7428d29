#pragma once
// The game's clocks for the current frame: scaled game time, unscaled time and
// real time since start-up. The kernel advances them once per frame.

#include <cstdint>

namespace engine {

class Time {
public:
    // A frame's delta never exceeds this, so a stall does not become one huge step.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    // Scaled clock: delta × time scale. Stops at time scale 0.
    float DeltaTime() const { return _deltaTime; }
    double TimeSinceStart() const { return _time; }

    // Unscaled clock: clamped frame deltas, ignoring the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double UnscaledTime() const { return _unscaledTime; }

    // Real clock: the time source's reading, unclamped, unscaled.
    double RealTimeSinceStartup() const { return _realTime; }

    // Frames begun so far: 0 before the first frame, 1 during the first.
    int64_t FrameCount() const { return _frameCount; }

    // Multiplies the scaled clock; negative values are refused (logged).
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);

    // Game-time length of one fixed step.
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);

    // Starts a new frame whose time source reads realNow seconds. Called by the kernel.
    void BeginFrame(double realNow);

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _realTime = 0.0;
    int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = kDefaultFixedDeltaTime;
};

} // namespace engine
