/*
 * Counts payments in one currency and uses a building only to place the marker. Init parses the
 * mission row, picks the marker's target and subscribes to the spend event of the currency
 * controller. The building must still exist, as a missing one ends the mission with an error
 * before any payment is counted.
 */
#include "game/guidance/missions/MissionSpendXResOfTypeYInZ.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/guidance/missions/MissionParts.h"

#include "engine/kernel/Log.h"

namespace game {

MissionSpendXResOfTypeYInZ::MissionSpendXResOfTypeYInZ(ICurrencyController &currencyController,
                                                       IBuildingsController &buildingsController,
                                                       ITargetIndicatorsController &targetIndicatorsController,
                                                       ICameraHighlightController &cameraHighlightController,
                                                       engine::SceneManager *scenes)
    : CurrencyCountingMission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _buildingsController(buildingsController) {}

void MissionSpendXResOfTypeYInZ::Init() {
    // Returning here leaves the mission without a marker or subscription, so a bad row counts
    // nothing.
    if (!TryParseData())
        return;
    if (engine::Component *target = _markerTarget.Get())
        CreateIndicator(target->GetTransform());
    Disposable.Add(CurrencyController().OnCurrencySpend().Subscribe(
        [this](const CurrencyAmountPtr &amount) { CheckAfterAddCurrencies(amount); }));
}

bool MissionSpendXResOfTypeYInZ::TryParseData() {
    if (!TryParseAmount())
        return false;
    const std::string &id = MissionData()->ParamZ;
    BuildingView *building = _buildingsController.GetBuildingByBuildingDataId(id);
    if (building == nullptr) {
        CompleteWithError("MissionSpendXResOfTypeYInZ not found building for buildingDataId : " + id);
        return false;
    }
    const OcTradeTent *tent = mission_parts::FindOn<OcTradeTent>(building);
    // Falls back in steps: the collect zone of a trade tent on the building if there is one,
    // otherwise the building itself. A building without a tent is therefore no error.
    TriggerZone *collect = tent != nullptr ? tent->CollectTriggerZone() : nullptr;
    // The cast gives both branches of the conditional a common type, as the two pointer types do
    // not convert to each other.
    _markerTarget = collect != nullptr ? static_cast<engine::Component *>(collect) : building;
    // The currency is parsed last, so a row with both a missing building and a bad currency stops
    // at the building.
    return TryParseCurrencyAmount();
}

void MissionSpendXResOfTypeYInZ::SetProgress(float progress) {
    _accumulated = RestoreCount(_required, progress);
}

std::string MissionSpendXResOfTypeYInZ::GetCaption() const {
    return engine::Log::Format(CaptionTemplate(), CurrencyCaption());
}

} // namespace game
