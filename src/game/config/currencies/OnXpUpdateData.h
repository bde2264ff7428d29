#pragma once
// The player's progress inside the current level, as published after every
// change of experience.

#include <cstdint>

namespace game {

struct OnXpUpdateData {
    int32_t DifferenceXp = 0;     // experience earned inside the current level
    int32_t NextLevelXpBound = 0; // experience that the current level spans

    friend bool operator==(const OnXpUpdateData &, const OnXpUpdateData &) = default;
};

} // namespace game
