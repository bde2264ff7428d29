#pragma once
// Streams driven by a scope's scheduler: per-update and per-late-update
// ticks, next-frame and one-shot timers, intervals and every-N-frames ticks.
// Each subscription is one scheduled call; disposing it cancels the call, and
// cancelling the scheduler (its scope disposed) ends every subscription.
// The scheduler must outlive the moment of subscribing; handles may outlive it.

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace engine {

class TimeStreams {
public:
    // A value in every update, from the next update pass on.
    static Observable<Unit> EveryUpdate(Scheduler &scheduler);
    // A value in every late update, from the next late-update pass on.
    static Observable<Unit> EveryLateUpdate(Scheduler &scheduler);
    // One value in the update of a later frame, then completion.
    static Observable<Unit> NextFrame(Scheduler &scheduler);
    // One value once `seconds` have passed on the clock, then completion.
    static Observable<Unit> Timer(Scheduler &scheduler, double seconds, TimeKind clock);
    // A value every `period` seconds of the clock, the first one period in.
    static Observable<Unit> Interval(Scheduler &scheduler, double period, TimeKind clock);
    // A value every n-th frame.
    static Observable<Unit> EveryNFrames(Scheduler &scheduler, int n);
};

} // namespace engine
