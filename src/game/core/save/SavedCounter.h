#pragma once
// Counters the game raises from values read from the save (launches, wins,
// levels, accumulated amounts). A file may hold any value, so a raise stops
// at the type's largest value instead of overflowing.

#include <cstdint>
#include <string_view>

namespace game {

// Adds a non-negative `amount` to `counter`; at the top it stays there, with
// one warning naming `field`. A negative amount changes nothing.
void RaiseSavedCounter(int32_t &counter, int32_t amount, std::string_view field);

} // namespace game
