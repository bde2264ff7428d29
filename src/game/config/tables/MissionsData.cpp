#include "game/config/tables/MissionsData.h"

#include "game/config/quorvel/RowList.h"

namespace game {

const quorvel::FieldTable<MissionData> &MissionData::Fields() {
    using S = MissionData;
    static const auto table = quorvel::FieldTable<S>("MissionData")
                                  .Int("Number", &S::Number)
                                  .Text("MissionType", &S::MissionType)
                                  .Text("ParamX", &S::ParamX)
                                  .Text("ParamY", &S::ParamY)
                                  .Text("ParamZ", &S::ParamZ)
                                  .Text("RewardCurrency", &S::RewardCurrency)
                                  .Int("RewardValue", &S::RewardValue)
                                  .Text("IconID", &S::IconID)
                                  .Text("ArrowType", &S::ArrowType)
                                  .Bool("AutoCollectReward", &S::AutoCollectReward);
    return table;
}

const quorvel::FieldTable<MissionTypeInfo> &MissionTypeInfo::Fields() {
    static const auto table = quorvel::FieldTable<MissionTypeInfo>("MissionTypeInfo")
                                  .Text("AllowedMissionTypes", &MissionTypeInfo::AllowedMissionTypes)
                                  .Text("CaptionTemplate", &MissionTypeInfo::CaptionTemplate);
    return table;
}

std::vector<const quorvel::RowListField *> MissionsData::RowLists() const {
    static const quorvel::RowList<MissionsData, MissionData> missions(
        "MissionsDatas", "0", &MissionsData::MissionsDatas, MissionData::Fields());
    static const quorvel::RowList<MissionsData, MissionTypeInfo> types(
        "MissionTypeInfos", "1", &MissionsData::MissionTypeInfos, MissionTypeInfo::Fields());
    return {&missions, &types};
}

} // namespace game
