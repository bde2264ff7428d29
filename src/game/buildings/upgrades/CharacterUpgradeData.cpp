#include "game/buildings/upgrades/CharacterUpgradeData.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace game {

const CharacterUpgradeParameters *CharacterUpgradeData::GetForLevels(int32_t level) const {
    const auto count = static_cast<int32_t>(std::min<size_t>(_resourceLevels.size(), INT32_MAX));
    const int32_t key = std::min(level, count);
    // A table keyed 0 … n − 1 has no key n: fall back to the last step below.
    auto found = _resourceLevels.upper_bound(key);
    if (found == _resourceLevels.begin()) {
        engine::Log::Error("CharacterUpgradeData",
                           engine::Log::Format("GetForLevels error no step at or below key {0} in {1}", key, Name()));
        return nullptr;
    }
    return &std::prev(found)->second;
}

} // namespace game
