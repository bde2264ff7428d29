#pragma once
// Placeholder: a building's trigger zone, with the counters the currency
// flights keep on it. The buildings subsystem replaces it.

#include "engine/tween/Tween.h"

#include <cstdint>
#include <optional>

namespace game {

class TriggerZone {
public:
    virtual ~TriggerZone() = default;

    int32_t CompletedLootAnimationCount = 0;       // pieces landed
    int32_t ActivatedLootAnimationCount = 0;       // pieces started
    std::optional<engine::Sequence> CurrencyTween; // the running flight, none when idle
};

} // namespace game
