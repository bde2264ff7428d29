/*
 * Keeps calls that run by frame count, by one of three clocks or on every pass, in one list for
 * update and one for late update. Each scheduling method fills a call record and returns a handle
 * that refers to it weakly, so cancelling marks the record and a later pass drops it. A pass walks
 * a snapshot of its list, runs what is due and then sweeps out what has ended. Callbacks may
 * schedule, cancel or even destroy the scheduler, and an exception from one is logged without
 * stopping the pass.
 */
#include "engine/kernel/Scheduler.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {
// Clock readings and due times are sums of deltas; rounding must not delay a run by a frame.
constexpr double kDueTolerance = 1e-9;
} // namespace

namespace detail {

enum class CallKind { NextFrame, Delay, Interval, EveryNFrames, EveryPass };

struct ScheduledCall {
    CallKind kind = CallKind::EveryPass;
    TimeKind clock = TimeKind::Scaled;
    std::function<void()> callback;
    bool isActive = true;
    // Keeps a NextFrame call made before the update pass from running in that same frame.
    int64_t madeInFrame = 0;
    double due = 0.0;    // clock reading or frame number of the next run
    double period = 0.0; // seconds or frames between runs
};

} // namespace detail

using detail::CallKind;
using detail::ScheduledCall;

void CallHandle::Cancel() {
    if (auto call = _call.lock()) {
        call->isActive = false;
        call->callback = nullptr;
    }
}

bool CallHandle::IsActive() const {
    auto call = _call.lock();
    return call && call->isActive;
}

Scheduler::Scheduler(const Time &time, std::string name)
    : _time(time), _name(std::make_shared<const std::string>(std::move(name))) {}

Scheduler::~Scheduler() {
    CancelAll();
}

double Scheduler::Now(TimeKind clock) const {
    switch (clock) {
    case TimeKind::Scaled:
        return _time.TimeSinceStart();
    case TimeKind::Unscaled:
        return _time.UnscaledTime();
    case TimeKind::Real:
        return _time.RealTimeSinceStartup();
    }
    return _time.TimeSinceStart();
}

CallHandle Scheduler::Add(std::shared_ptr<ScheduledCall> call, std::vector<std::shared_ptr<ScheduledCall>> &list) {
    call->madeInFrame = _time.FrameCount();
    CallHandle handle(call);
    list.push_back(std::move(call));
    return handle;
}

CallHandle Scheduler::NextFrame(std::function<void()> callback) {
    auto call = std::make_shared<ScheduledCall>();
    call->kind = CallKind::NextFrame;
    call->callback = std::move(callback);
    return Add(std::move(call), _updateCalls);
}

CallHandle Scheduler::Delay(double seconds, TimeKind clock, std::function<void()> callback) {
    auto call = std::make_shared<ScheduledCall>();
    call->kind = CallKind::Delay;
    call->clock = clock;
    // A negative delay counts as zero, which is due at the next update pass, possibly in the same
    // frame.
    call->due = Now(clock) + std::max(seconds, 0.0);
    call->callback = std::move(callback);
    return Add(std::move(call), _updateCalls);
}

CallHandle Scheduler::Interval(double period, TimeKind clock, std::function<void()> callback) {
    auto call = std::make_shared<ScheduledCall>();
    call->kind = CallKind::Interval;
    call->clock = clock;
    // A period of zero makes the call due on every update pass.
    call->period = std::max(period, 0.0);
    call->due = Now(clock) + call->period;
    call->callback = std::move(callback);
    return Add(std::move(call), _updateCalls);
}

CallHandle Scheduler::EveryNFrames(int n, std::function<void()> callback) {
    auto call = std::make_shared<ScheduledCall>();
    call->kind = CallKind::EveryNFrames;
    call->period = std::max(n, 1);
    // With n = 3 in frame 10 the runs fall in frames 13, 16 and so on; an n below 1 acts as 1.
    call->due = static_cast<double>(_time.FrameCount()) + call->period;
    call->callback = std::move(callback);
    return Add(std::move(call), _updateCalls);
}

CallHandle Scheduler::EveryUpdate(std::function<void()> callback) {
    auto call = std::make_shared<ScheduledCall>();
    call->callback = std::move(callback);
    return Add(std::move(call), _updateCalls);
}

CallHandle Scheduler::EveryLateUpdate(std::function<void()> callback) {
    // Keeps the default EveryPass kind, as the late pass does not ask whether a call is due.
    auto call = std::make_shared<ScheduledCall>();
    call->callback = std::move(callback);
    return Add(std::move(call), _lateCalls);
}

void Scheduler::CancelAll() {
    // Moved out first: a callback's destructor may schedule or cancel.
    auto update = std::move(_updateCalls);
    auto late = std::move(_lateCalls);
    _updateCalls.clear();
    _lateCalls.clear();
    for (auto *list : {&update, &late}) {
        // All are marked before any callback is released, so code run by a callback's destructor
        // already finds these calls ended. A pass in progress skips them through the same flag.
        for (auto &call : *list)
            call->isActive = false;
        for (auto &call : *list)
            call->callback = nullptr;
    }
}

size_t Scheduler::ActiveCount() const {
    auto active = [](const std::shared_ptr<ScheduledCall> &c) { return c->isActive; };
    return static_cast<size_t>(std::count_if(_updateCalls.begin(), _updateCalls.end(), active) +
                               std::count_if(_lateCalls.begin(), _lateCalls.end(), active));
}

bool Scheduler::IsDue(ScheduledCall &call) const {
    switch (call.kind) {
    case CallKind::NextFrame:
        return _time.FrameCount() > call.madeInFrame;
    case CallKind::Delay:
    case CallKind::Interval:
        // Ten deltas of 0.1 add up to 0.9999999999999999 in doubles, which still counts as
        // reaching a due time of 1.0.
        return Now(call.clock) + kDueTolerance >= call.due;
    case CallKind::EveryNFrames:
        return static_cast<double>(_time.FrameCount()) >= call.due;
    case CallKind::EveryPass:
        return true;
    }
    return false;
}

bool Scheduler::Run(ScheduledCall &call) {
    bool isOnce = call.kind == CallKind::NextFrame || call.kind == CallKind::Delay;
    if (isOnce)
        call.isActive = false;
    // Advances from the old due time, not from the clock, so lateness does not add up. A call runs
    // at most once per pass: with a period of 0.5, due at 0.5 and the clock at 1.7, this pass and
    // the next two run it once each, leaving due at 2.0.
    if (call.kind == CallKind::Interval || call.kind == CallKind::EveryNFrames)
        call.due += call.period;
    // Kept alive by a local copy: the callback may cancel itself.
    std::function<void()> callback = isOnce ? std::move(call.callback) : call.callback;
    // A moved-from std::function holds an unspecified value; this makes it definitely empty.
    if (isOnce)
        call.callback = nullptr;
    // Expires with the scheduler, which tells whether the callback destroyed it. After that no
    // member may be touched, so the log falls back to a literal name.
    std::weak_ptr<const std::string> alive = _name;
    try {
        callback();
    } catch (const std::exception &e) {
        Log::Exception(alive.expired() ? "Scheduler" : *_name, Log::Format("scheduled call threw: {0}", e.what()));
    } catch (...) {
        Log::Exception(alive.expired() ? "Scheduler" : *_name, "scheduled call threw an unknown exception");
    }
    return !alive.expired();
}

void Scheduler::RunPass(std::vector<std::shared_ptr<ScheduledCall>> &list, bool isUpdate) {
    // Calls made during the pass are not in the snapshot: they wait for the next pass.
    std::vector<std::shared_ptr<ScheduledCall>> snapshot = list;
    for (auto &call : snapshot) {
        if (!call->isActive)
            continue;
        if (isUpdate && !IsDue(*call))
            continue;
        // The scheduler is gone, so its lists must not be swept.
        if (!Run(*call))
            return;
    }
    // `list` may have been cleared or grown by callbacks; drop what ended.
    std::erase_if(isUpdate ? _updateCalls : _lateCalls,
                  [](const std::shared_ptr<ScheduledCall> &c) { return !c->isActive; });
}

void Scheduler::RunUpdate() {
    RunPass(_updateCalls, true);
}
void Scheduler::RunLateUpdate() {
    RunPass(_lateCalls, false);
}

} // namespace engine
