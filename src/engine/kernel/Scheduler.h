#pragma once
// Calls scheduled for later frames: next-frame calls, delays and intervals on
// one of the three clocks, every-N-frames calls and per-update callbacks.
// Each scope owns one; disposing the scope cancels all of its calls.
//
// Rules: a call never runs in the pass that scheduled it (a next-frame call
// asked during a frame runs in a later frame); a cancelled call never runs;
// scheduling or cancelling from inside a callback is safe. An exception
// escaping a callback is logged under the scheduler's name and the frame goes on.

#include "engine/kernel/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Time;

enum class TimeKind { Scaled, Unscaled, Real };

namespace detail {
struct ScheduledCall;
}

// Refers to one scheduled call. Copies refer to the same call. Harmless to
// use after the call ended or its scheduler is gone.
class CallHandle final : public IDisposable {
public:
    CallHandle() = default;

    // Stops the call; it never runs again.
    void Cancel();
    // True while the call may still run.
    bool IsActive() const;

    void Dispose() override { Cancel(); }

private:
    friend class Scheduler;
    explicit CallHandle(std::weak_ptr<detail::ScheduledCall> call) : _call(std::move(call)) {}
    std::weak_ptr<detail::ScheduledCall> _call;
};

class Scheduler {
public:
    // `name` is the owner named in the log when a callback throws.
    Scheduler(const Time &time, std::string name);
    ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    // Once, in the update of a later frame than the one asking.
    CallHandle NextFrame(std::function<void()> callback);
    // Once, at the first update when `seconds` have passed on the chosen clock.
    CallHandle Delay(double seconds, TimeKind clock, std::function<void()> callback);
    // Repeatedly, every `period` seconds of the chosen clock; the first run is
    // one period in. At most one run per frame; late runs catch up without drift.
    CallHandle Interval(double period, TimeKind clock, std::function<void()> callback);
    // Every n-th frame, the first n frames after the asking one (n below 1 counts as 1).
    CallHandle EveryNFrames(int n, std::function<void()> callback);
    // In every update, from the next update pass on.
    CallHandle EveryUpdate(std::function<void()> callback);
    // In every late update, from the next late-update pass on.
    CallHandle EveryLateUpdate(std::function<void()> callback);

    // Cancels every call; the scheduler stays usable.
    void CancelAll();
    // Calls scheduled and not yet ended.
    size_t ActiveCount() const;

    const Time &GetTime() const { return _time; }
    const std::string &Name() const { return *_name; }

    // Driven by the frame loop: the update and late-update passes.
    void RunUpdate();
    void RunLateUpdate();

private:
    CallHandle Add(std::shared_ptr<detail::ScheduledCall> call,
                   std::vector<std::shared_ptr<detail::ScheduledCall>> &list);
    bool IsDue(detail::ScheduledCall &call) const;
    // False when the scheduler was destroyed by the callback.
    bool Run(detail::ScheduledCall &call);
    void RunPass(std::vector<std::shared_ptr<detail::ScheduledCall>> &list, bool isUpdate);
    double Now(TimeKind clock) const;

    const Time &_time;
    // Shared so a pass can tell when a callback destroyed its scheduler.
    std::shared_ptr<const std::string> _name;
    std::vector<std::shared_ptr<detail::ScheduledCall>> _updateCalls;
    std::vector<std::shared_ptr<detail::ScheduledCall>> _lateCalls;
};

} // namespace engine
