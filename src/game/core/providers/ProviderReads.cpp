/*
 * Forwards the providers' reads to the types that own the data, so a change in one of those
 * members is met here and not in each query. Results are pointers and references into the owners'
 * data, not copies.
 */
#include "game/core/providers/ProviderReads.h"

#include "game/characters/CharacterView.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/trade/OcTradeTent.h"

namespace game {

const std::vector<RequiredBuildingData> *ProviderReads::RequiredBuildingsForLevel(const UpgradeBuildingData &data,
                                                                                  int32_t level) {
    const UpgradeBuilding *step = nullptr;
    // The two empty cases differ: a row without requirements gives a pointer to an empty list,
    // while a level without a row gives nullptr, so callers test the pointer before walking it.
    return data.HasDataForLevel(level, step) ? &step->RequiredBuildings() : nullptr;
}

CharacterFormation *ProviderReads::GetCharacterFormationByMinOrder(const OcTradeTent &tent) {
    return tent.GetCharacterFormationByMinOrder();
}

const std::vector<CharacterFormation *> &ProviderReads::GetAvailableCharacterFormations(const OcTradeTent &tent) {
    return tent.GetAvailableCharacterFormations();
}

const TradeTentLevelData *ProviderReads::GetDataByBuildingLevel(const OcTradeTent &tent, int32_t level) {
    return tent.GetDataByBuildingLevel(level);
}

// The object is tested first, and the short circuit keeps Guid() from being called on a view
// without one.
bool ProviderReads::HasGuid(const CharacterView &view, std::string_view guid) {
    // A view without an object has nothing to match; without a MapGuid the guid reads as empty.
    return view.GameObject() != nullptr && view.Guid() == guid;
}

} // namespace game
