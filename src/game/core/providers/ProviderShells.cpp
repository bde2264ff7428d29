#include "game/core/providers/ProviderShells.h"

namespace game {

CharacterStockData *CharacterFormation::GetFreeItem(int32_t &index) {
    for (size_t at = 0; at < Items.size(); ++at) {
        if (Items[at].Character.IsNone()) {
            index = static_cast<int32_t>(at);
            return &Items[at];
        }
    }
    index = 0;
    return nullptr;
}

const TradeTentLevelData *TradeTentShell::GetDataByBuildingLevel(int32_t level) const {
    auto found = levelRows.find(level);
    return found != levelRows.end() ? &found->second : nullptr;
}

} // namespace game
