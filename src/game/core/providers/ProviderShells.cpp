/*
 * Finds a tent's market row by its exact level, without falling back to a lower one.
 */
#include "game/core/providers/ProviderShells.h"

namespace game {

const TradeTentLevelData *TradeTentShell::GetDataByBuildingLevel(int32_t level) const {
    auto found = levelRows.find(level);
    return found != levelRows.end() ? &found->second : nullptr;
}

} // namespace game
