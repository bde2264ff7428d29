#pragma once
// A command stream: each Execute notifies the subscribers, synchronously and
// in subscription order.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"

namespace engine {

class ReactiveCommand : public Observable<Unit> {
public:
    // The base is bound to the subject once it exists.
    ReactiveCommand() { static_cast<Observable<Unit> &>(*this) = _executions.AsObservable(); }
    ReactiveCommand(const ReactiveCommand &) = delete;
    ReactiveCommand &operator=(const ReactiveCommand &) = delete;

    void Execute() { _executions.OnNext(); }

    Observable<Unit> AsObservable() const { return _executions.AsObservable(); }

private:
    Subject<Unit> _executions;
};

} // namespace engine
