#pragma once
// Stand-ins, without logic, for the definitions that other subsystems own:
// the building upgrade tables and the character definitions. The settings
// hub loads them and the tables write into them; their owners replace these
// with the real classes. The real table assets are included here for the
// code that still reaches them through this header.

#include "game/config/BallistaData.h"
#include "game/config/BuildingData.h"
#include "game/config/BuildingsJson.h"
#include "game/config/BuildingsTableData.h"
#include "game/config/CharactersData.h"
#include "game/config/ConvertersData.h"
#include "game/config/HousesData.h"
#include "game/config/IslandsData.h"
#include "game/config/KeepsData.h"
#include "game/config/MapData.h"
#include "game/config/MarketsData.h"
#include "game/config/MissionsData.h"
#include "game/config/RwChestsData.h"
#include "game/config/RwUiOfferData.h"

#include "engine/scene/Asset.h"

#include <cstdint>
#include <map>
#include <string>

namespace game {

// A building's upgrade steps by the level the building has before each.
// Holds the JSON steps it is handed as they are.
class UpgradeBuildingData : public engine::Asset {
public:
    const std::string &Id() const { return Name(); }
    virtual void SetResourceLevels(const std::map<int32_t, UpgradeBuildingJson> &levels) { _resourceLevels = levels; }
    const std::map<int32_t, UpgradeBuildingJson> &ResourceLevels() const { return _resourceLevels; }
    bool HasDataForLevel(int32_t level) const { return _resourceLevels.count(level) != 0; }

private:
    std::map<int32_t, UpgradeBuildingJson> _resourceLevels;
};

// A character definition; the characters' owner takes the table row's values.
class CharacterData : public engine::Asset {
public:
    const std::string &Id() const { return Name(); }
    virtual void SetData(const CharacterScheme &row) { (void)row; }
};

} // namespace game
