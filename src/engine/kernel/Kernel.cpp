/*
 * Drives each frame by running phase callbacks in a fixed sequence, with the root scheduler's
 * passes placed just before the update and late update callbacks. Callbacks sit in one list per
 * phase, sorted by order as they join. Removing one through its handle only marks the shared
 * entry, and the next run of that phase sweeps it out. Pause, focus and quit state is kept beside
 * the loop and reported through events.
 */
#include "engine/kernel/Kernel.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

struct PhaseHandle::Entry {
    int order = 0;
    std::string owner;
    std::function<void()> callback;
    bool isActive = true;
};

namespace {
// Fixed steps that fall short of a whole step by rounding alone still run.
constexpr double kStepTolerance = 1e-6;
} // namespace

void PhaseHandle::Remove() {
    if (auto entry = _entry.lock()) {
        entry->isActive = false;
        // Frees whatever the callback captured now, rather than when the phase next sweeps its
        // list.
        entry->callback = nullptr;
    }
}

bool PhaseHandle::IsActive() const {
    auto entry = _entry.lock();
    return entry && entry->isActive;
}

Kernel::Kernel(std::unique_ptr<ITimeSource> timeSource, std::unique_ptr<IUtcClock> utcClock)
    : _timeSource(std::move(timeSource)), _utcClock(std::move(utcClock)), _scheduler(_time, "Scheduler") {
    if (!_timeSource)
        _timeSource = std::make_unique<RealTimeSource>();
    if (!_utcClock)
        _utcClock = std::make_unique<SystemUtcClock>();
}

Kernel::~Kernel() {
    for (auto &list : _callbacks) {
        for (auto &entry : list)
            entry->isActive = false;
    }
}

PhaseHandle Kernel::AddPhaseCallback(FramePhase phase, int order, std::string owner, std::function<void()> callback) {
    auto entry = std::make_shared<PhaseHandle::Entry>();
    entry->order = order;
    entry->owner = std::move(owner);
    entry->callback = std::move(callback);
    auto &list = _callbacks[static_cast<int>(phase)];
    // After every entry of the same order: equal orders keep joining order.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const std::shared_ptr<PhaseHandle::Entry> &e) { return o < e->order; });
    list.insert(at, entry);
    return PhaseHandle(entry);
}

void Kernel::RunPhase(FramePhase phase) {
    auto &list = _callbacks[static_cast<int>(phase)];
    std::erase_if(list, [](const std::shared_ptr<PhaseHandle::Entry> &e) { return !e->isActive; });
    // Callbacks may add entries, which could reallocate the list in mid-loop. An entry added now
    // waits for the phase's next run, which for FixedUpdate can be later in the same frame.
    std::vector<std::shared_ptr<PhaseHandle::Entry>> snapshot = list;
    for (auto &entry : snapshot) {
        if (!entry->isActive)
            continue;
        std::function<void()> callback = entry->callback; // the callback may remove itself
        try {
            callback();
        } catch (const std::exception &e) {
            Log::Exception(entry->owner, Log::Format("exception: {0}", e.what()));
        } catch (...) {
            Log::Exception(entry->owner, "unknown exception");
        }
    }
}

void Kernel::RunFixedSteps() {
    double step = _time.FixedDeltaTime();
    // With a step of 0.02 and 0.05 scaled seconds added to an empty accumulator, two steps run and
    // 0.01 carries over to the next frame.
    _fixedAccumulator += static_cast<double>(_time.UnscaledDeltaTime()) * _time.TimeScale();
    while (_fixedAccumulator + kStepTolerance >= step) {
        _fixedAccumulator -= step;
        RunPhase(FramePhase::FixedUpdate);
    }
    // The tolerance can start a step slightly early: 0.0199995 against a step of 0.02 runs and
    // leaves -0.0000005, which is reset to zero.
    _fixedAccumulator = std::max(_fixedAccumulator, 0.0);
}

void Kernel::RunFrame() {
    _time.BeginFrame(_timeSource->Now());
    RunPhase(FramePhase::BeginFrame);
    RunFixedSteps();
    _scheduler.RunUpdate();
    RunPhase(FramePhase::Update);
    _scheduler.RunLateUpdate();
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::EndOfFrame);
}

void Kernel::SetPaused(bool isPaused) {
    if (isPaused == _isPaused)
        return;
    _isPaused = isPaused;
    _onPause.Raise(isPaused);
}

void Kernel::SetFocused(bool hasFocus) {
    if (hasFocus == _hasFocus)
        return;
    _hasFocus = hasFocus;
    _onFocus.Raise(hasFocus);
}

void Kernel::RaiseQuit() {
    if (_hasRaisedQuit)
        return;
    // Set before raising, so a listener that calls this again returns at once.
    _hasRaisedQuit = true;
    _isQuitRequested = true;
    _onQuit.Raise();
}

} // namespace engine
