#pragma once
// The frame loop. Each RunFrame: the clocks advance; fixed steps run for the
// accumulated scaled time; update (the root scheduler, then update
// callbacks); late update (the root scheduler's late calls, then late
// callbacks); end of frame. Other systems join a phase with an order; equal
// orders run in the order they joined.
//
// The app shell owns the kernel, picks the time source, applies the frame
// settings to the platform and turns window events into pause, focus and quit.

#include "engine/kernel/Event.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/kernel/TimeSource.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// BeginFrame runs once the clocks have advanced, before the fixed steps: for
// services outside the game that answer a frame's requests on a later frame.
enum class FramePhase { BeginFrame, FixedUpdate, Update, LateUpdate, EndOfFrame };

// Well-known orders inside a phase. Scope schedulers run before per-frame
// hooks; later systems (scene, tweens) take orders after kHooks.
namespace PhaseOrder {
inline constexpr int kSchedulers = -1000;
inline constexpr int kHooks = 0;
inline constexpr int kScene = 100;
inline constexpr int kTweens = 200;
} // namespace PhaseOrder

// Frame pacing the platform applies; plain values, the kernel itself never sleeps.
struct FrameSettings {
    int targetFrameRate = -1; // frames per second; -1 leaves pacing to the platform
    bool isVSyncOn = true;
    bool isNeverSleep = false; // the screen never dims or sleeps
};

// Removes one phase callback. Copies refer to the same callback; harmless
// after the kernel is gone.
class PhaseHandle final : public IDisposable {
public:
    PhaseHandle() = default;
    void Remove();
    bool IsActive() const;
    void Dispose() override { Remove(); }

private:
    friend class Kernel;
    struct Entry;
    explicit PhaseHandle(std::weak_ptr<Entry> entry) : _entry(std::move(entry)) {}
    std::weak_ptr<Entry> _entry;
};

class Kernel {
public:
    Kernel(std::unique_ptr<ITimeSource> timeSource, std::unique_ptr<IUtcClock> utcClock);
    ~Kernel();
    Kernel(const Kernel &) = delete;
    Kernel &operator=(const Kernel &) = delete;

    // Runs one whole frame.
    void RunFrame();

    // Joins a phase. `owner` names the callback in the log when it throws.
    PhaseHandle AddPhaseCallback(FramePhase phase, int order, std::string owner, std::function<void()> callback);

    Time &GetTime() { return _time; }
    const Time &GetTime() const { return _time; }
    // The application-long scheduler; the application scope uses it.
    Scheduler &RootScheduler() { return _scheduler; }
    std::chrono::system_clock::time_point UtcNow() { return _utcClock->UtcNow(); }

    FrameSettings &Settings() { return _settings; }
    const FrameSettings &Settings() const { return _settings; }

    // Application state, reported by the app shell. Pause and focus raise
    // their event only on a change; the argument is the new state.
    void SetPaused(bool isPaused);
    void SetFocused(bool hasFocus);
    bool IsPaused() const { return _isPaused; }
    bool HasFocus() const { return _hasFocus; }
    Event<bool> &OnPause() { return _onPause; }
    Event<bool> &OnFocus() { return _onFocus; }

    // Anyone may ask to quit; the app shell ends its loop when asked, then
    // calls RaiseQuit (once per run, further calls do nothing) and disposes the scopes.
    void RequestQuit() { _isQuitRequested = true; }
    bool IsQuitRequested() const { return _isQuitRequested; }
    void RaiseQuit();
    Event<> &OnQuit() { return _onQuit; }

private:
    void RunPhase(FramePhase phase);
    void RunFixedSteps();

    std::unique_ptr<ITimeSource> _timeSource;
    std::unique_ptr<IUtcClock> _utcClock;
    Time _time;
    Scheduler _scheduler;
    FrameSettings _settings;
    double _fixedAccumulator = 0.0; // scaled seconds not yet covered by fixed steps
    std::vector<std::shared_ptr<PhaseHandle::Entry>> _callbacks[5];
    bool _isPaused = false;
    bool _hasFocus = true;
    bool _isQuitRequested = false;
    bool _hasRaisedQuit = false;
    Event<bool> _onPause;
    Event<bool> _onFocus;
    Event<> _onQuit;
};

} // namespace engine
