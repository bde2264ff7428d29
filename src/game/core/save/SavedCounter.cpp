/*
 * Adds to a saved counter, checking the room left below the maximum before the sum can overflow.
 */
#include "game/core/save/SavedCounter.h"

#include "engine/kernel/Log.h"

#include <limits>

namespace game {

void RaiseSavedCounter(int32_t &counter, int32_t amount, std::string_view field) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    if (amount <= 0)
        return;
    // The amount is positive here, so this subtraction cannot overflow, while counter + amount
    // could.
    if (counter > kMax - amount) {
        engine::Log::WarningF("SavedCounter", "{0} is at its largest value {1}; it stays there", field, kMax);
        counter = kMax;
        return;
    }
    counter += amount;
}

} // namespace game
