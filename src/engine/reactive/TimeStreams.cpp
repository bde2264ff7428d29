/*
 * Wraps scheduler calls as streams. The factory methods only choose the scheduler call and its
 * arguments; nothing is scheduled until someone subscribes, and two subscribers get two separate
 * calls. Repeating serves the streams that go on until cancelled, Once those that give one value
 * and complete. The observer is copied into the scheduled callback, and the call's handle comes
 * back as the subscription.
 */
#include "engine/reactive/TimeStreams.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {
namespace {

using Schedule = std::function<CallHandle(Scheduler &, std::function<void()>)>;

// The handle moves to the heap so that copies of the subscription share one cancellable call.
Subscription ToSubscription(CallHandle handle) {
    return Subscription(std::make_shared<CallHandle>(std::move(handle)));
}

Observable<Unit> Repeating(Scheduler &scheduler, Schedule schedule) {
    // A bare pointer: the stream does not keep the scheduler alive, and subscribing dereferences
    // it.
    Scheduler *target = &scheduler;
    return Observable<Unit>([target, schedule](Observer<Unit> observer) {
        return ToSubscription(schedule(*target, [observer] { observer.onNext(Unit{}); }));
    });
}

Observable<Unit> Once(Scheduler &scheduler, Schedule schedule) {
    Scheduler *target = &scheduler;
    return Observable<Unit>([target, schedule](Observer<Unit> observer) {
        return ToSubscription(schedule(*target, [observer] {
            observer.onNext(Unit{});
            // Calling an empty std::function throws, so the optional callback is checked first.
            if (observer.onCompleted)
                observer.onCompleted();
        }));
    });
}

} // namespace

Observable<Unit> TimeStreams::EveryUpdate(Scheduler &scheduler) {
    return Repeating(scheduler, [](Scheduler &s, std::function<void()> fn) { return s.EveryUpdate(std::move(fn)); });
}

Observable<Unit> TimeStreams::EveryLateUpdate(Scheduler &scheduler) {
    return Repeating(scheduler,
                     [](Scheduler &s, std::function<void()> fn) { return s.EveryLateUpdate(std::move(fn)); });
}

Observable<Unit> TimeStreams::NextFrame(Scheduler &scheduler) {
    return Once(scheduler, [](Scheduler &s, std::function<void()> fn) { return s.NextFrame(std::move(fn)); });
}

Observable<Unit> TimeStreams::Timer(Scheduler &scheduler, double seconds, TimeKind clock) {
    // Captured by value, since the lambda runs on subscribing, after this method has returned.
    return Once(scheduler, [seconds, clock](Scheduler &s, std::function<void()> fn) {
        return s.Delay(seconds, clock, std::move(fn));
    });
}

Observable<Unit> TimeStreams::Interval(Scheduler &scheduler, double period, TimeKind clock) {
    return Repeating(scheduler, [period, clock](Scheduler &s, std::function<void()> fn) {
        return s.Interval(period, clock, std::move(fn));
    });
}

Observable<Unit> TimeStreams::EveryNFrames(Scheduler &scheduler, int n) {
    return Repeating(scheduler,
                     [n](Scheduler &s, std::function<void()> fn) { return s.EveryNFrames(n, std::move(fn)); });
}

} // namespace engine
