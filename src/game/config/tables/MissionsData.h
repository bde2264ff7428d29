#pragma once
// The missions table: the chain of mission rows and the caption template of
// each mission type. Its lookups belong to the missions.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One mission of the chain; its position in the list is the saved index.
struct MissionData {
    int32_t Number = 0;
    std::string MissionType;
    std::string ParamX;
    std::string ParamY;
    std::string ParamZ;
    std::string RewardCurrency;
    int32_t RewardValue = 0;
    std::string IconID;
    std::string ArrowType; // a MissionArrowType name
    bool AutoCollectReward = false;

    // "Number: 3, MissionType: GetLevel_X, ParamX: 5, ParamY: , ParamZ: ".
    std::string ToString() const;
    // "3_GetLevel_X_5__", the analytics "mission_type".
    std::string GetAnalyticsParams() const;

    static const quorvel::FieldTable<MissionData> &Fields();
};

struct MissionTypeInfo {
    std::string AllowedMissionTypes;
    std::string CaptionTemplate;

    static const quorvel::FieldTable<MissionTypeInfo> &Fields();
};

class MissionsData : public quorvel::DataContainerBase {
public:
    std::vector<MissionData> MissionsDatas;
    // Stored with the asset; it has no JSON text of its own.
    std::vector<MissionTypeInfo> MissionTypeInfos;

    // Writes the rows to the JSON text of the table after an import.
    void ExportToJson();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override { ExportToJson(); }
};

} // namespace game
