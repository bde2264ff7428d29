#pragma once
// Whether the application is paused, quitting or online, with streams of
// its pause and quit events.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace game {

class IApplicationState {
public:
    virtual ~IApplicationState() = default;

    // One value per pause or focus change; true means paused.
    virtual engine::Observable<bool> OnApplicationPause() const = 0;
    // Raised once when the application quits.
    virtual engine::Observable<engine::Unit> OnApplicationQuit() const = 0;
    virtual bool IsPaused() const = 0;
    // True when the platform reports any network reachability.
    virtual bool HasInternet() const = 0;
    virtual bool IsApplicationQuit() const = 0;
};

} // namespace game
