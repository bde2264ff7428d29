/*
 * Describes two row lists to the table loader, the missions and the mission types, and turns a
 * mission into text for display and for analytics. Both texts are formatted from the row's current
 * fields at each call, with nothing cached. An import goes straight to the export, which writes
 * the missions alone.
 */
#include "game/config/tables/MissionsData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<MissionData> &MissionData::Fields() {
    using S = MissionData;
    // The three parameters are text columns, so a blank one stays distinct from 0 and whoever uses
    // a number must parse it.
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

std::string MissionData::ToString() const {
    // Names and values alternate as arguments, so one more field needs two more slots, "{10}:
    // {11}", and a name and value in that order.
    return engine::Log::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "Number", Number, "MissionType",
                               MissionType, "ParamX", ParamX, "ParamY", ParamY, "ParamZ", ParamZ);
}

std::string MissionData::GetAnalyticsParams() const {
    // The separators are written for blank parameters too. A type may hold underscores itself, as
    // GetLevel_X does, so splitting at underscores does not give the five parts back.
    return engine::Log::Format("{0}_{1}_{2}_{3}_{4}", Number, MissionType, ParamX, ParamY, ParamZ);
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
    // Both lists are static because callers receive only their addresses.
    return {&missions, &types};
}

void MissionsData::ExportToJson() {
    // The rows go out as they stand, with no filtering and no check for duplicate numbers before.
    ConfigExport::GetExportData(MissionsDatas, GameConfig::PathJsonMissionsData, true);
    engine::Log::Info("MissionsData", "Import MissionData data complete, save to json");
}

} // namespace game
