#pragma once
// How often each rewarded placement was offered: one integer preference per
// placement, keyed by the placement name itself.

#include <string>

namespace engine {
class IPreferences;
} // namespace engine

namespace game {

class AnalyticsCounters {
public:
    // Raises the counter by one and saves the preferences at once.
    static void IncrementAdShowCount(engine::IPreferences &preferences, const std::string &adPlacement);
    // 0 when never raised.
    static int GetAdShowCount(const engine::IPreferences &preferences, const std::string &adPlacement);
};

} // namespace game
