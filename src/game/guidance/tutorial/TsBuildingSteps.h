#pragma once
// The step kinds about buildings: build one, bring one to a level, destroy one.

#include "game/guidance/tutorial/TsIndicatorStep.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace game {

class BuildingView;
class IBuildingsController;

// Completes when the building is built, at once when it already is.
class TsBuildBuilding final : public TsIndicatorStep {
public:
    void Construct(IBuildingsController &buildingsController, ITargetIndicatorsController &targetIndicatorsController);

    engine::ObjectRef<BuildingView> buildingView;

protected:
    void ActivateStep() override;

private:
    void CreateMarker();

    IBuildingsController *_buildingsController = nullptr;
};

// Completes once the building's level reaches requiredLevel.
class TsBuildLevel final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController);

    engine::ObjectRef<BuildingView> buildingView;
    engine::ObjectRef<engine::Transform> targetForIndicator; // else the building
    int32_t requiredLevel = 0;

protected:
    void ActivateStep() override;

private:
    bool IsConditionMet() const;
};

// Completes when the building is destroyed.
class TsDestroyBuilding final : public TsIndicatorStep {
public:
    void Construct(ITargetIndicatorsController &targetIndicatorsController);

    engine::ObjectRef<BuildingView> buildingViewDestroy;

protected:
    void ActivateStep() override;
};

} // namespace game
