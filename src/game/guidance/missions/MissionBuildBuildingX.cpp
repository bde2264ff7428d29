/*
 * Completes when the building named by the row is built. Init resolves the building and its build
 * trigger, then either flags a goal already met or places a marker at the build zone, at once if
 * the zone is active and otherwise when it is shown. Listening for finished buildings starts
 * together with the marker, and the matching event publishes full progress before completing. The
 * building and trigger are held as references that can turn null, so later steps look them up
 * again.
 */
#include "game/guidance/missions/MissionBuildBuildingX.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/guidance/missions/MissionParts.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

constexpr const char *kType = "MissionBuildBuildingX";
// Height added to the marker root along y.
constexpr float kMarkerLift = 0.55f;

} // namespace

MissionBuildBuildingX::MissionBuildBuildingX(IBuildingsController &buildingsController,
                                             ITargetIndicatorsController &targetIndicatorsController,
                                             ICameraHighlightController &cameraHighlightController,
                                             ICurrencyController &currencyController, engine::SceneManager *scenes)
    : Mission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _buildingsController(buildingsController) {}

void MissionBuildBuildingX::Init() {
    if (!TryParseData())
        return;
    OcBuildTrigger *trigger = _ocBuildTrigger.Get();
    BuildingView *building = Building();
    // A level above 0 counts as built, but only once the trigger has its entity. No marker or
    // subscription is made then; the flag alone tells the controller to complete the mission.
    if (trigger->Entity() != nullptr && building != nullptr && building->Level() > 0) {
        SetCheckCompleteAtStart(true);
        return;
    }
    TriggerZone *zone = trigger->BuildTriggerZone();
    if (zone != nullptr && zone->GameObject().ActiveInHierarchy()) {
        CreateMarker();
    } else if (zone != nullptr) {
        // Kept in the mission's bag, so a zone shown after Dispose no longer reaches this object.
        // The zone may report hiding too, hence the test of `shown`.
        Disposable.Add(zone->OnShow().Subscribe([this](bool shown) {
            if (shown)
                CreateMarker();
        }));
    }
}

bool MissionBuildBuildingX::TryParseData() {
    const std::string row = MissionData() != nullptr ? MissionData()->ToString() : std::string();
    const std::string id = MissionData() != nullptr ? MissionData()->ParamX : std::string();
    if (id.empty()) {
        CompleteWithError(engine::Log::Format("{0} ParamX is is not valid for mission : {1}", kType, row));
        return false;
    }
    BuildingView *building = _buildingsController.GetBuildingByBuildingDataId(id);
    if (building == nullptr) {
        CompleteWithError(std::string(kType) + " not found building for buildingDataId : " + id);
        return false;
    }
    // The trigger is looked up from the building, so the building has to be found first.
    OcBuildTrigger *trigger = mission_parts::FindOn<OcBuildTrigger>(building);
    if (trigger == nullptr) {
        CompleteWithError(std::string(kType) + " not found buildTriggerZone for " + id);
        return false;
    }
    // Stored only after every check has passed, so a failed parse leaves both references unset and
    // Init can use the trigger without a null test.
    _building = building;
    _ocBuildTrigger = trigger;
    return true;
}

BuildingView *MissionBuildBuildingX::Building() const {
    return _building.Get();
}

void MissionBuildBuildingX::CreateMarker() {
    // Zone shows can repeat; once a marker stands or the mission is complete, a further show
    // changes nothing.
    if (Indicator() != nullptr || IsCompleted())
        return;
    OcBuildTrigger *trigger = _ocBuildTrigger.Get();
    TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    if (zone == nullptr || Scenes() == nullptr)
        return;
    engine::SceneObject &root = Scenes()->CreateObject("TargetIndicatorRootFor_" + trigger->GameObject().Name());
    engine::Transform &rootTransform = root.GetTransform();
    rootTransform.SetParent(&zone->GetTransform(), false);
    // Applied after parenting, so the lift starts from where the root sits under the zone.
    rootTransform.SetPosition(rootTransform.Position() + glm::vec3(0.0f, kMarkerLift, 0.0f));
    CreateIndicator(rootTransform);
    Disposable.Add(_buildingsController.OnBuildingBuild().Subscribe([this](BuildingView *built) {
        // The null test matters because Building() is null once the building is gone, and two
        // nulls would otherwise match and complete the mission.
        if (built != nullptr && built == Building())
            CompleteMission();
    }));
}

void MissionBuildBuildingX::CompleteMission() {
    // Value and text are set before UpdateProgress, so listeners that read them see 1 and "1/1".
    // Complete goes last because it disposes the subscription this call came from.
    _progressValue = 1.0f;
    _progressText = "1/1";
    UpdateProgress();
    Complete();
}

std::string MissionBuildBuildingX::GetCaption() const {
    const BuildingView *building = Building();
    // A building that is gone puts an empty name into the template instead of failing.
    return engine::Log::Format(CaptionTemplate(), building != nullptr ? building->GetCaptionLocalize() : std::string());
}

CurrencyAmountPtr MissionBuildBuildingX::GetRewardForUiOffer() const {
    const BuildingView *building = Building();
    if (building == nullptr || building->BuildingData() == nullptr)
        return nullptr;
    // Offers whichever of the build prices the player holds least of; an empty price list gives no
    // offer.
    return GetOptimalGetRewardForUiOffer(building->BuildingData()->PricesBuild());
}

} // namespace game
