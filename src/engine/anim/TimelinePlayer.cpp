/*
 * Turns frame time into named calls by sliding a window over the timeline. OnUpdate moves the
 * window, copies the calls inside it, sorts them by time and hands them to Run, which finds the
 * receivers on the target object. Receivers may restart, stop or destroy the player in the middle
 * of this, so a play counter and object handles are checked along the way.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/anim/TimelineReceiver.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine {
namespace {

// Summed frame times drift by a few ulps; a call this close to the end of a
// window counts as reached, and the next window starts that much later.
constexpr double kTimeSlack = 1e-5;

} // namespace

void TimelinePlayer::Play() {
    ++_plays;
    _isPlaying = true;
    _isFresh = true;
    _time = 0.0f;
}

void TimelinePlayer::Stop() {
    ++_plays;
    _isPlaying = false;
}

// Without a positive duration the list is scanned for its latest time, as it need not be sorted.
// An empty list gives 0, so such a play ends on its first update.
float TimelinePlayer::Duration() const {
    if (_duration > 0.0f)
        return _duration;
    float last = 0.0f;
    for (const TimelineCall &call : _calls)
        last = std::max(last, call.time);
    return last;
}

void TimelinePlayer::OnUpdate(float dt) {
    if (!_isPlaying || !(dt > 0.0f))
        return;
    const double from = _time;
    const bool includeFrom = _isFresh;
    const double end = Duration();
    const double to = std::min(from + dt, end);
    _isFresh = false;
    _time = to;

    // Calls in time order, ties in authored order; copied since a call may edit the list.
    std::vector<TimelineCall> due;
    for (const TimelineCall &call : _calls) {
        // With the clock at 0.499995 a call at 0.5 runs now, as 0.5 <= 0.500005; the next window
        // needs more than 0.500005, so it does not run twice.
        bool isInside =
            (includeFrom ? call.time >= from : call.time > from + kTimeSlack) && call.time <= to + kTimeSlack;
        if (isInside)
            due.push_back(call);
    }
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.time < b.time; });
    const ObjectHandle self = Handle();
    const unsigned plays = _plays;
    for (const TimelineCall &call : due) {
        Run(call);
        // Resolve comes first because a destroyed player has no _plays to read. A changed count
        // means Play or Stop was called, so the rest of the batch is dropped and the new state
        // left alone.
        if (Object::Resolve(self) == nullptr || _plays != plays)
            return;
    }
    if (to + kTimeSlack >= end)
        _isPlaying = false;
}

void TimelinePlayer::Run(const TimelineCall &call) {
    SceneObject *target = call.target.Get();
    if (target == nullptr) {
        // A nonzero generation marks a target that was set but no longer exists; the player's own
        // object must not take its place.
        if (call.target.Handle().generation != 0) {
            Log::WarningF("TimelinePlayer", "{0}: the object of \"{1}\" is gone", Name(), call.method);
            return;
        }
        target = &GameObject();
    }
    // Read before the calls: a receiver may destroy the target or this player.
    const std::string playerName = Name();
    const std::string targetName = target->Name();
    std::vector<ObjectRef<Component>> receivers;
    for (auto *receiver : target->GetComponents<ITimelineReceiver>()) {
        receivers.emplace_back(dynamic_cast<Component *>(receiver));
    }
    bool isHandled = false;
    for (const ObjectRef<Component> &ref : receivers) {
        Component *component = ref.Get();
        if (component == nullptr || component->IsDestroyed())
            continue;
        // The call stands left of the || so that later receivers still run once one has handled
        // it.
        isHandled = dynamic_cast<ITimelineReceiver *>(component)->OnTimelineCall(call.method) || isHandled;
    }
    if (!isHandled) {
        Log::WarningF("TimelinePlayer", "{0}: no component of \"{1}\" has the method \"{2}\"", playerName, targetName,
                      call.method);
    }
}

void TimelinePlayer::Register(TypeRegistry &registry) {
    registry.Type<TimelineCall>("TimelineCall")
        .Field("time", &TimelineCall::time)
        .Field("target", &TimelineCall::target)
        .Field("method", &TimelineCall::method);
    registry.Type<TimelinePlayer>("TimelinePlayer")
        .Field("calls", &TimelinePlayer::_calls)
        .Field("duration", &TimelinePlayer::_duration);
}

} // namespace engine
