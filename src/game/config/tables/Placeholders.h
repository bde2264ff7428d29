#pragma once
// Stand-ins, without logic, for the definitions that other subsystems own:
// the building upgrade tables and the character definitions. The settings
// hub loads them and the tables write into them; their owners replace these
// with the real classes. The real table assets are included here for the
// code that still reaches them through this header.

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
