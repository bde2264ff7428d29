/*
 * Follows the level of one building until it reaches the required one. Init resolves the building
 * and its upgrade trigger, compares the current level, and then listens for upgrade signals. The
 * count is a copy of the building's level, taken again in Init, in SetProgress and on a signal
 * that falls short, so it is not built up step by step. Real levels decide completion, and display
 * levels enter only when the progress text is made.
 */
#include "game/guidance/missions/MissionUpgradeBuildingXToLevelY.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/UpgradeBuilding.h"
#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/MissionParts.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

namespace game {

MissionUpgradeBuildingXToLevelY::MissionUpgradeBuildingXToLevelY(
    engine::SignalBus &signalBus, GameConfig &gameConfig, IBuildingsController &buildingsController,
    ITargetIndicatorsController &targetIndicatorsController, ICameraHighlightController &cameraHighlightController,
    ICurrencyController &currencyController, engine::SceneManager *scenes)
    : CountingMission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _signalBus(signalBus), _gameConfig(gameConfig), _buildingsController(buildingsController) {}

void MissionUpgradeBuildingXToLevelY::Init() {
    if (!TryParseData())
        return;
    BuildingView *building = _building.Get();
    _accumulated = building->Level();
    // A null reward also completes the mission. That is the case when the building has no upgrade
    // data for its current level, and waiting for another upgrade could then hold the mission up
    // for good.
    if (HasReachedRequired() || GetRewardForUiOffer() == nullptr) {
        UpdateProgress();
        Complete();
        return;
    }
    _targetBuildingDataId = MissionData()->ParamX;
    // The trigger is known to exist after TryParseData, but its zone may be null, and then the
    // mission runs without a marker.
    if (TriggerZone *zone = _ocUpgradeTrigger.Get()->UpgradeTriggerZone())
        CreateIndicator(zone->GetTransform());
    // The signal is not tied to one building, so OnBuildingUpgrade filters by data id.
    Disposable.Add(_signalBus.GetStream<SignalBuildingUpgrade>().Subscribe([this](const SignalBuildingUpgrade &signal) {
        if (signal.BuildingView != nullptr)
            OnBuildingUpgrade(*signal.BuildingView);
    }));
}

// Checks the level, the building and its trigger in that order, and each failure completes the
// mission with its own error. The two references are stored only after both lookups succeed, so
// neither is set without the other.
bool MissionUpgradeBuildingXToLevelY::TryParseData() {
    const std::string row = RowText();
    if (MissionData() == nullptr || !TryParseInt(MissionData()->ParamY, _required)) {
        CompleteWithError(engine::Log::Format("Mission {0} ParamY is not valid", row));
        return false;
    }
    const std::string &id = MissionData()->ParamX;
    BuildingView *building = _buildingsController.GetBuildingByBuildingDataId(id);
    if (building == nullptr) {
        CompleteWithError(engine::Log::Format("Mission {0} not found building for buildingDataId : {1}", row, id));
        return false;
    }
    OcUpgradeTrigger *trigger = mission_parts::FindOn<OcUpgradeTrigger>(building);
    if (trigger == nullptr) {
        CompleteWithError(
            engine::Log::Format("Mission {0} not found OcUpgradeTrigger component for buildingDataId : {1}", row, id));
        return false;
    }
    _building = building;
    _ocUpgradeTrigger = trigger;
    return true;
}

void MissionUpgradeBuildingXToLevelY::OnBuildingUpgrade(const BuildingView &building) {
    if (IsCompleted() || building.BuildingData() == nullptr || building.BuildingData()->Id() != _targetBuildingDataId)
        return;
    const int32_t level = building.Level();
    // With level 4 required, an upgrade to 3 stores 3 and reports progress, while one to 4 or
    // above goes on to completion.
    if (level < _required) {
        _accumulated = level;
        UpdateProgress();
        return;
    }
    UpdateProgress();
    Complete();
}

// The saved value is ignored, since the building's own level is the progress. The building may
// already be high enough at this point, so the goal is tested here as well as in Init.
void MissionUpgradeBuildingXToLevelY::SetProgress(float) {
    if (HasError() || IsCompleted())
        return;
    const BuildingView *building = _building.Get();
    if (building == nullptr)
        return;
    if (building->Level() >= _required) {
        UpdateProgress();
        Complete();
    } else {
        _accumulated = building->Level();
    }
}

// Builds the offer from the prices of the step found for the building's current level, not for the
// required level. It returns null without a building, upgrade data or such a step, and Init relies
// on that.
CurrencyAmountPtr MissionUpgradeBuildingXToLevelY::GetRewardForUiOffer() const {
    const BuildingView *building = _building.Get();
    const UpgradeBuildingData *upgrades = building != nullptr ? building->UpgradeData() : nullptr;
    const UpgradeBuilding *step = nullptr;
    if (upgrades == nullptr || !upgrades->HasDataForLevel(building->Level(), step) || step == nullptr)
        return nullptr;
    return GetOptimalGetRewardForUiOffer(step->UpgradePrices());
}

// Gives the level to show for a real one. If the table overrides 5 with 2, the result is 2;
// without a table or an override it stays 5. The result must not be compared with _required, which
// is a real level.
int32_t MissionUpgradeBuildingXToLevelY::DisplayLevel(int32_t level) const {
    const std::string id = MissionData() != nullptr ? MissionData()->ParamX : std::string();
    BuildingsTableData *table = _gameConfig.GetBuildingsTableData();
    int32_t shown = level;
    if (table != nullptr && table->HasOverrideDisplayLevel(id, level, shown))
        return shown;
    return level;
}

// Both sides go through the same mapping. A count of 3 against 5 reads "3/5" without overrides,
// and "3/4" if only 5 is shown as 4.
std::string MissionUpgradeBuildingXToLevelY::GetProgressText() const {
    return std::to_string(DisplayLevel(GetNormalizeAccumulatedAmount())) + "/" +
           std::to_string(DisplayLevel(_required));
}

std::string MissionUpgradeBuildingXToLevelY::GetCaption() const {
    const BuildingView *building = _building.Get();
    // The caption can be asked for without a resolved building, and the name is then empty.
    return engine::Log::Format(CaptionTemplate(), building != nullptr ? building->GetCaptionLocalize() : std::string());
}

} // namespace game
