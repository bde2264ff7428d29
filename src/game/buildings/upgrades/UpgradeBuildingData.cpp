/*
 * Looks up and rebuilds one building's table of upgrade steps. Both lookup forms and
 * GetDataForLevel read the same map, so the pointers and references they hand out last only until
 * the next SetResourceLevels clears it. The one-argument SetResourceLevels, the import and the
 * export fetch the settings hub from GameConfigHelper and leave their work undone when there is
 * none.
 */
#include "game/buildings/upgrades/UpgradeBuildingData.h"

#include "game/config/quorvel/FieldTable.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {

constexpr const char *kOwner = "UpgradeBuildingData";

} // namespace

// Writes step on both outcomes: a miss sets it to null, so a pointer left from an earlier lookup
// cannot be mistaken for a result.
bool UpgradeBuildingData::HasDataForLevel(int32_t level, const UpgradeBuilding *&step) const {
    auto found = _resourceLevels.find(level);
    step = found != _resourceLevels.end() ? &found->second : nullptr;
    return step != nullptr;
}

bool UpgradeBuildingData::HasDataForLevel(int32_t level) const {
    return _resourceLevels.count(level) != 0;
}

const UpgradeBuilding &UpgradeBuildingData::GetDataForLevel(int32_t level) const {
    // Static, so the reference returned for a missing step stays valid after the call.
    static const UpgradeBuilding kNoStep;
    const UpgradeBuilding *step = nullptr;
    if (HasDataForLevel(level, step))
        return *step;
    engine::Log::Error(kOwner, engine::Log::Format("GetDataForLevel error no step for level {0} in {1}", level, Id()));
    return kNoStep;
}

void UpgradeBuildingData::SetResourceLevels(const std::map<int32_t, UpgradeBuildingJson> &levels) {
    GameConfig *config = GameConfigHelper::GameConfig();
    if (config == nullptr) {
        engine::Log::Error(kOwner, "SetResourceLevels error no GameConfig; table of " + Id() + " left as it was");
        return;
    }
    SetResourceLevels(levels, *config);
}

void UpgradeBuildingData::SetResourceLevels(const std::map<int32_t, UpgradeBuildingJson> &levels,
                                            GameConfig &gameConfig) {
    // A level absent from the new JSON disappears from the table.
    _resourceLevels.clear();
    for (const auto &[level, json] : levels) {
        UpgradeBuilding step;
        // The conversion hands back the hub's one reused list: the setter copies it.
        if (!json.UpgradePrices.empty())
            step.SetUpgradePrices(gameConfig.DeserializeCurrencyAmounts(json.UpgradePrices));
        // An empty list skips the setter, and the new step keeps its default requirements.
        if (!json.RequiredBuildings.empty())
            step.SetRequiredBuildings(json.RequiredBuildings, gameConfig);
        _resourceLevels.emplace(level, std::move(step));
    }
}

void UpgradeBuildingData::ImportFromJson() {
    if (GameConfig *config = GameConfigHelper::GameConfig())
        config->ApplyBuildingsUpgradeData(config->LoadTxt(GameConfig::PathJsonBuildingsUpgradeData));
}

void UpgradeBuildingData::ExportToJson() {
    if (GameConfig *config = GameConfigHelper::GameConfig())
        config->GetExportBuildingsUpgradeData(true);
}

const quorvel::FieldTable<UpgradeBuildingData> &UpgradeBuildingData::Fields() {
    // Built on the first call and shared afterwards. Only the caption is listed; the steps arrive
    // through SetResourceLevels.
    static const auto table =
        quorvel::FieldTable<UpgradeBuildingData>("UpgradeBuildingData").Text("caption", &UpgradeBuildingData::caption);
    return table;
}

} // namespace game
