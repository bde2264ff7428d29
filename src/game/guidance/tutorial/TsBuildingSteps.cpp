/*
 * These steps follow one building each and complete on its build, level-up or destroy event.
 * Activation first looks at the building's present state, so a goal reached earlier completes the
 * step without a marker. Otherwise a marker is placed and the event is subscribed to through
 * Disposable(). For a new building both of these wait until its build zone is visible.
 */
#include "game/guidance/tutorial/TsBuildingSteps.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"
#include "game/guidance/missions/MissionParts.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

namespace game {

namespace {

// The build marker stands this high above the zone.
constexpr float kMarkerLift = 0.55f;

void LogMissingTarget(const TutorialStep &step) {
    engine::Log::Error("", "tutorial step " + step.Name() + " error : not set targetForIndicator : skip show");
}

} // namespace

void TsBuildBuilding::Construct(IBuildingsController &buildingsController,
                                ITargetIndicatorsController &targetIndicatorsController) {
    _buildingsController = &buildingsController;
    SetIndicators(targetIndicatorsController);
}

void TsBuildBuilding::ActivateStep() {
    OcBuildTrigger *trigger = mission_parts::FindOn<OcBuildTrigger>(buildingView.Get());
    TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    if (zone == nullptr) {
        engine::Log::Error("", "TsBuildBuilding !buildingZoneData");
        return;
    }
    if (buildingView->Level() > 0) {
        Complete();
        return;
    }
    // A visible zone gets its marker now. A hidden one gets it when OnShow reports true, so that
    // the marker does not point at a zone the player cannot use yet.
    if (zone->GameObject().ActiveInHierarchy()) {
        CreateMarker();
        return;
    }
    Disposable().Add(zone->OnShow().Subscribe([this](bool shown) {
        if (shown)
            CreateMarker();
    }));
}

void TsBuildBuilding::CreateMarker() {
    // OnShow can report true more than once; this test keeps it to one marker and one build
    // subscription.
    if (HasIndicator())
        return;
    // The building and its zone are looked up again, because this may run long after activation,
    // when either could be gone.
    BuildingView *building = buildingView.Get();
    OcBuildTrigger *trigger = mission_parts::FindOn<OcBuildTrigger>(building);
    TriggerZone *zone = trigger != nullptr ? trigger->BuildTriggerZone() : nullptr;
    engine::SceneManager *scenes = GameObject().Manager();
    if (zone == nullptr || scenes == nullptr)
        return;
    engine::SceneObject &root =
        scenes->CreateObject("TargetIndicatorRootFor_" + mission_parts::ObjectOf(building)->Name());
    engine::Transform &rootTransform = root.GetTransform();
    rootTransform.SetParent(&zone->GetTransform(), false);
    // The position is read after parenting, so the lift is added to the place under the zone: a
    // height of 1.0 becomes 1.55.
    rootTransform.SetPosition(rootTransform.Position() + glm::vec3(0.0f, kMarkerLift, 0.0f));
    CreateIndicator(rootTransform);
    Disposable().Add(_buildingsController->OnBuildingBuild().Subscribe([this](BuildingView *built) {
        // The stream reports other buildings as well, so only the one this step refers to counts.
        if (built != nullptr && built == buildingView.Get())
            Complete();
    }));
}

void TsBuildLevel::Construct(ITargetIndicatorsController &targetIndicatorsController) {
    SetIndicators(targetIndicatorsController);
    if (!targetForIndicator)
        LogMissingTarget(*this);
}

bool TsBuildLevel::IsConditionMet() const {
    const BuildingView *building = buildingView.Get();
    // A missing building counts as done, so ActivateStep completes before it reaches the lines
    // that use buildingView without a test.
    return building == nullptr || building->Level() >= requiredLevel;
}

void TsBuildLevel::ActivateStep() {
    if (IsConditionMet()) {
        Complete();
        return;
    }
    if (engine::Transform *target = targetForIndicator.Get())
        CreateIndicator(*target);
    else
        CreateIndicator(buildingView->GetTransform());
    // Each level-up tests the condition again: going from level 1 to a required 3, level 2 passes
    // without effect and level 3 completes the step.
    Disposable().Add(buildingView->OnLevelUp().Subscribe([this] {
        if (IsConditionMet())
            Complete();
    }));
}

void TsDestroyBuilding::Construct(ITargetIndicatorsController &targetIndicatorsController) {
    SetIndicators(targetIndicatorsController);
}

void TsDestroyBuilding::ActivateStep() {
    BuildingView *building = buildingViewDestroy.Get();
    // With no building behind the reference there is no destroy event to wait for, so the step
    // completes at once.
    if (building == nullptr) {
        engine::Log::Warning("", "tutorial step problem : buildingViewDestroy is null " + Name());
        Complete();
        return;
    }
    CreateIndicator(building->GetTransform());
    Disposable().Add(building->OnDestroyView().Subscribe([this] { Complete(); }));
}

} // namespace game
