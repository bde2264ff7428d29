#pragma once
// The one place where the providers read members of other subsystems'
// types (the trade tents' lookups, the upgrade stand-in of the config
// tables). A type that does not answer reads as having nothing: no rows, no
// queues, no guid.

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class CharacterFormation;
class CharacterView;
class OcTradeTent;
class RequiredBuildingData;
class UpgradeBuildingData;
class TradeTentLevelData;

class ProviderReads {
public:
    // The `requiredBuildings` of the upgrade row for `level`
    // (UpgradeBuildingData.HasDataForLevel), or nullptr when it has no row.
    static const std::vector<RequiredBuildingData> *RequiredBuildingsForLevel(const UpgradeBuildingData &data,
                                                                              int32_t level);
    // OcTradeTent.GetCharacterFormationByMinOrder, GetAvailableCharacterFormations, GetDataByBuildingLevel
    static CharacterFormation *GetCharacterFormationByMinOrder(const OcTradeTent &tent);
    static const std::vector<CharacterFormation *> &GetAvailableCharacterFormations(const OcTradeTent &tent);
    static const TradeTentLevelData *GetDataByBuildingLevel(const OcTradeTent &tent, int32_t level);
    // CharacterView.Guid == guid; the guid is that of the object's MapGuid.
    static bool HasGuid(const CharacterView &view, std::string_view guid);
};

} // namespace game
