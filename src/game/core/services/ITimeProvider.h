#pragma once
// The game's clocks as application services read them: the frame's scaled
// delta, the physics step and the UTC date-time that stamps saved instants.

#include "game/core/save/DateTime.h"

namespace game {

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;

    // Seconds of the current frame, scaled by the time scale.
    virtual float DeltaTime() const = 0;
    // Seconds of one physics step.
    virtual float FixedDeltaTime() const = 0;
    // Now, in UTC.
    virtual DateTime GetUtcTime() const = 0;
};

} // namespace game
