#include "game/core/providers/ProviderReads.h"

#include "game/config/tables/Placeholders.h"
#include "game/core/providers/ProviderShells.h"

namespace game {
namespace {

const std::vector<CharacterFormation *> kNoFormations;

} // namespace

const std::vector<RequiredBuildingData> *ProviderReads::RequiredBuildingsForLevel(const UpgradeBuildingData &data,
                                                                                  int32_t level) {
    const UpgradeBuilding *step = nullptr;
    return data.HasDataForLevel(level, step) ? &step->RequiredBuildings() : nullptr;
}

CharacterFormation *ProviderReads::GetCharacterFormationByMinOrder(const OcTradeTent &tent) {
    const auto *shell = dynamic_cast<const TradeTentShell *>(&tent);
    return shell != nullptr ? shell->GetCharacterFormationByMinOrder() : nullptr;
}

const std::vector<CharacterFormation *> &ProviderReads::GetAvailableCharacterFormations(const OcTradeTent &tent) {
    const auto *shell = dynamic_cast<const TradeTentShell *>(&tent);
    return shell != nullptr ? shell->GetAvailableCharacterFormations() : kNoFormations;
}

const TradeTentLevelData *ProviderReads::GetDataByBuildingLevel(const OcTradeTent &tent, int32_t level) {
    const auto *shell = dynamic_cast<const TradeTentShell *>(&tent);
    return shell != nullptr ? shell->GetDataByBuildingLevel(level) : nullptr;
}

bool ProviderReads::HasGuid(const CharacterView &view, std::string_view guid) {
    // A view without an object has nothing to match; without a MapGuid the guid reads as empty.
    return view.GameObject() != nullptr && view.Guid() == guid;
}

} // namespace game
