#pragma once
// Stand-in, without logic, for the character definitions that the characters
// own: the settings hub loads them and the tables write into them; their
// owner replaces it with the real class. The real table assets and upgrade
// tables are included here for the code that still reaches them through
// this header.

#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/config/tables/BallistaData.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/BuildingsJson.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/ConvertersData.h"
#include "game/config/tables/HousesData.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/KeepsData.h"
#include "game/config/tables/MapData.h"
#include "game/config/tables/MarketsData.h"
#include "game/config/tables/MissionsData.h"
#include "game/config/tables/RwChestsData.h"
#include "game/config/tables/RwUiOfferData.h"

#include "game/core/save/SavedRecords.h"

#include "engine/scene/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class UpgradeSequence;

// A character definition; the characters' owner takes the table row's values.
class CharacterData : public engine::Asset {
public:
    const std::string &Id() const { return Name(); }
    virtual void SetData(const CharacterScheme &row) { (void)row; }
    // The stat's base value and its format.
    virtual float GetValue(EUpgradeSequenceType type, std::string &format) const {
        (void)type;
        (void)format;
        return 0.0f;
    }
    // The stat sequences that apply to the character.
    const std::vector<const UpgradeSequence *> &UpgradeSequenceList() const { return upgradeSequenceList; }
    std::vector<const UpgradeSequence *> upgradeSequenceList;
};

} // namespace game
