#pragma once
// Seconds of play on the main level, counted across runs.

#include "engine/reactive/Observable.h"

#include <cstdint>

namespace game {

class ITimerMainLevelController {
public:
    virtual ~ITimerMainLevelController() = default;

    // The new count after every counted second.
    virtual engine::Observable<int64_t> OnUpdateTimePassedSeconds() const = 0;
    virtual int64_t TimePassedSeconds() const = 0;
};

} // namespace game
