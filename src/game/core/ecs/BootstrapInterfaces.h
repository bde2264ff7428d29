#pragma once
// The runner's own interfaces.

#include "engine/ecs/Systems.h"

namespace game {

class IBootstrap {
public:
    virtual ~IBootstrap() = default;
    virtual void Pause(bool paused) = 0;
    virtual void Reset() = 0;
};

// Marks a system as a physics-step system (run by FixedTick).
class IFixedSystem : public engine::IExecuteSystem {};

class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void Reset() = 0;
};

} // namespace game
