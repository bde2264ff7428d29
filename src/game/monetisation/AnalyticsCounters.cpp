#include "game/monetisation/AnalyticsCounters.h"

#include "engine/prefs/IPreferences.h"

#include <limits>

namespace game {

void AnalyticsCounters::IncrementAdShowCount(engine::IPreferences &preferences, const std::string &adPlacement) {
    const int count = GetAdShowCount(preferences, adPlacement);
    // A counter at the top stays there rather than wrapping to a negative count.
    preferences.SetInt(adPlacement, count < std::numeric_limits<int>::max() ? count + 1 : count);
    preferences.Save();
}

int AnalyticsCounters::GetAdShowCount(const engine::IPreferences &preferences, const std::string &adPlacement) {
    return preferences.GetInt(adPlacement, 0);
}

} // namespace game
