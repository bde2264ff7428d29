#pragma once
// A building's upgrade table: the step under key k takes the building from
// level k to k + 1, so a building of level L is offered the step under key
// L; a level without a step is the last one as far as upgrades go. One asset
// per upgradable building, named after the building's id and "UpgradeData".

#include "game/buildings/upgrades/UpgradeBuilding.h"
#include "game/config/tables/BuildingsJson.h"

#include "engine/scene/Asset.h"

#include <cstdint>
#include <map>
#include <string>

namespace quorvel {
template <class Record> class FieldTable;
}

namespace game {

class GameConfig;

class UpgradeBuildingData : public engine::Asset {
public:
    const std::string &Id() const { return Name(); }
    const std::string &Caption() const { return caption; }
    const std::map<int32_t, UpgradeBuilding> &ResourceLevels() const { return _resourceLevels; }

    // Lookups by the building's current level.
    bool HasDataForLevel(int32_t level, const UpgradeBuilding *&step) const;
    bool HasDataForLevel(int32_t level) const;
    // Callers test first; a missing step logs an error and reads as a step
    // with no price and no requirement.
    const UpgradeBuilding &GetDataForLevel(int32_t level) const;

    // Rebuilds the whole table from JSON steps with the settings hub's
    // currencies and buildings; keeps no reference into `levels`.
    void SetResourceLevels(const std::map<int32_t, UpgradeBuildingJson> &levels);
    virtual void SetResourceLevels(const std::map<int32_t, UpgradeBuildingJson> &levels, GameConfig &gameConfig);

    // Authoring: fill every upgrade table from "Json/BuildingsUpgradeData",
    // or write them all to it.
    void ImportFromJson();
    void ExportToJson();

    // The fields of the asset file.
    static const quorvel::FieldTable<UpgradeBuildingData> &Fields();

private:
    std::map<int32_t, UpgradeBuilding> _resourceLevels;
    std::string caption;
};

} // namespace game
