#pragma once
// Stand-ins, without logic, for the definitions and table assets that other
// subsystems own. The settings hub only loads and hands them out; their
// owners replace these with the real classes.

#include "game/config/quorvel/DataContainerBase.h"

#include "engine/scene/Asset.h"

#include <string>
#include <vector>

namespace game {

class BuildingData : public engine::Asset {
public:
    const std::string& Id() const { return Name(); }
};

class UpgradeBuildingData : public engine::Asset {
public:
    const std::string& Id() const { return Name(); }
};

class CharacterData : public engine::Asset {
public:
    const std::string& Id() const { return Name(); }
};

struct MissionTypeInfo {
    std::string AllowedMissionTypes;
    std::string CaptionTemplate;
};

class MissionsData : public quorvel::DataContainerBase {
public:
    std::vector<MissionTypeInfo> MissionTypeInfos;
};

class MarketsData : public quorvel::DataContainerBase {};
class RwChestsData : public quorvel::DataContainerBase {};
class RwUiOfferData : public quorvel::DataContainerBase {};
class MapData : public quorvel::DataContainerBase {};
class BallistaData : public quorvel::DataContainerBase {};
class BuildingsTableData : public quorvel::DataContainerBase {};
class IslandsData : public quorvel::DataContainerBase {};
class CharactersData : public quorvel::DataContainerBase {};
class KeepsData : public quorvel::DataContainerBase {};
class HousesData : public quorvel::DataContainerBase {};
class ConvertersData : public quorvel::DataContainerBase {};

} // namespace game
