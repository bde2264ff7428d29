#pragma once
// Tells when the publisher SDK has finished initialising, which is when its
// remote configuration and texts can be used.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace game {

class IRemoteConfigController {
public:
    virtual ~IRemoteConfigController() = default;

    // Raised once when the SDK is seen initialised, then completed. Never
    // raised when it was ready at start-up: read IsInitialized first.
    virtual engine::Observable<engine::Unit> OnInitialized() const = 0;
    // Asked of the SDK anew on every read.
    virtual bool IsInitialized() const = 0;
};

} // namespace game
