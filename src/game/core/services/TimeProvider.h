#pragma once
// The kernel's clocks behind ITimeProvider; keeps no state of its own.

#include "game/core/services/ITimeProvider.h"

namespace engine {
class Kernel;
}

namespace game {

class TimeProvider final : public ITimeProvider {
public:
    explicit TimeProvider(engine::Kernel &kernel) : _kernel(kernel) {}

    float DeltaTime() const override;
    float FixedDeltaTime() const override;
    DateTime GetUtcTime() const override;

private:
    engine::Kernel &_kernel;
};

} // namespace game
