/*
 * Counts a currency only as it is collected at one building's zone. TryParseData resolves the
 * amount, the currency and the building, and Init then places the marker at the zone's trigger and
 * subscribes to the zone itself. Gains from elsewhere do not reach the handler, because the shared
 * currency events are not used here.
 */
#include "game/guidance/missions/MissionGetXResOfTypeYFromZ.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/production/OcCollectionZone.h"

#include "engine/kernel/Log.h"

namespace game {

MissionGetXResOfTypeYFromZ::MissionGetXResOfTypeYFromZ(ICurrencyController &currencyController,
                                                       IBuildingsProvider &buildingsProvider,
                                                       ITargetIndicatorsController &targetIndicatorsController,
                                                       ICameraHighlightController &cameraHighlightController,
                                                       engine::SceneManager *scenes)
    : CurrencyCountingMission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _buildingsProvider(buildingsProvider) {}

void MissionGetXResOfTypeYFromZ::Init() {
    if (!TryParseData())
        return;
    // TryParseData returns true only after storing a zone it found, so the pointer is used without
    // a check.
    OcCollectionZone *zone = _ocCollectionZone.Get();
    if (TriggerZone *collect = zone->CollectTriggerZone())
        CreateIndicator(collect->GetTransform());
    Disposable.Add(zone->OnCollectCurrency().Subscribe(
        [this](const CurrencyAmountPtr &amount) { CheckAfterAddCurrencies(amount); }));
}

// Stops at the first thing that cannot be resolved. A missing building or collection zone ends the
// mission through CompleteWithError with the building id in the message.
bool MissionGetXResOfTypeYFromZ::TryParseData() {
    if (!TryParseAmount() || !TryParseCurrencyAmount())
        return false;
    const std::string &id = MissionData()->ParamZ;
    GameEntity *entity = _buildingsProvider.GetBuildingEntityByBuildingDataId(id);
    if (entity == nullptr) {
        CompleteWithError(std::string(TypeName()) + " not found building for buildingDataId : " + id);
        return false;
    }
    OcCollectionZone *zone =
        entity->hasBuildingCollectionZone() ? entity->buildingCollectionZone().Data.Get() : nullptr;
    if (zone == nullptr) {
        CompleteWithError(std::string(TypeName()) + "  not found collect zone for : " + id);
        return false;
    }
    _ocCollectionZone = zone;
    const BuildingView *view = entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    // The name is copied here, so GetCaption needs no building later. A building without a view
    // gives an empty name.
    _buildingCaption = view != nullptr ? view->GetCaptionLocalize() : std::string();
    return true;
}

void MissionGetXResOfTypeYFromZ::SetProgress(float progress) {
    // After an error the target may never have been parsed, so there is nothing to restore
    // against.
    if (HasError())
        return;
    RestoreAndCheck(progress);
}

std::string MissionGetXResOfTypeYFromZ::GetCaption() const {
    return engine::Log::Format(CaptionTemplate(), CurrencyCaption(), _buildingCaption);
}

} // namespace game
