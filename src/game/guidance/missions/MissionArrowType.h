#pragma once
// The style of a mission's target marker.

#include <cstdint>

namespace game {

enum class MissionArrowType : int32_t {
    Tutorial = 0,
    Common = 1,
    None = 2,
};

} // namespace game
