#pragma once
// Where the kernel's frame times and the wall-clock date come from. Real
// sources serve the game; fixed and manual ones serve headless runs and tests.

#include <chrono>
#include <cstdint>

namespace engine {

// Monotonic seconds since the source started, read once at each frame start.
class ITimeSource {
public:
    virtual ~ITimeSource() = default;
    virtual double Now() = 0;
};

// The machine's steady clock.
class RealTimeSource final : public ITimeSource {
public:
    RealTimeSource() : _start(std::chrono::steady_clock::now()) {}
    double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }

private:
    std::chrono::steady_clock::time_point _start;
};

// Advances by one fixed step on every reading: each frame lasts `step` seconds.
class FixedStepTimeSource final : public ITimeSource {
public:
    explicit FixedStepTimeSource(double step) : _step(step) {}
    double Now() override {
        ++_reads;
        return static_cast<double>(_reads) * _step;
    }

private:
    double _step;
    int64_t _reads = 0;
};

// Reads whatever the test set.
class ManualTimeSource final : public ITimeSource {
public:
    double Now() override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0.0;
};

// The UTC date and time.
class IUtcClock {
public:
    virtual ~IUtcClock() = default;
    virtual std::chrono::system_clock::time_point UtcNow() = 0;
};

class SystemUtcClock final : public IUtcClock {
public:
    std::chrono::system_clock::time_point UtcNow() override { return std::chrono::system_clock::now(); }
};

class ManualUtcClock final : public IUtcClock {
public:
    explicit ManualUtcClock(std::chrono::system_clock::time_point now = {}) : _now(now) {}
    std::chrono::system_clock::time_point UtcNow() override { return _now; }
    void Set(std::chrono::system_clock::time_point now) { _now = now; }
    void Advance(std::chrono::system_clock::duration by) { _now += by; }

private:
    std::chrono::system_clock::time_point _now;
};

} // namespace engine
