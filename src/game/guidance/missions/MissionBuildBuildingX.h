#pragma once
// "BuildBuilding_X": build the building whose data id is ParamX. The marker
// waits above the build zone, and appears only once the zone is shown.

#include "game/guidance/missions/Mission.h"

namespace game {

class BuildingView;
class IBuildingsController;
class OcBuildTrigger;

class MissionBuildBuildingX final : public Mission {
public:
    MissionBuildBuildingX(IBuildingsController &buildingsController,
                          ITargetIndicatorsController &targetIndicatorsController,
                          ICameraHighlightController &cameraHighlightController,
                          ICurrencyController &currencyController, engine::SceneManager *scenes);

    void Init() override;
    std::string GetCaption() const override;
    float GetProgressValue() const override { return _progressValue; }
    std::string GetProgressText() const override { return _progressText; }
    CurrencyAmountPtr GetRewardForUiOffer() const override;

private:
    bool TryParseData();
    void CreateMarker();
    void CompleteMission();
    BuildingView *Building() const;

    IBuildingsController &_buildingsController;
    engine::ObjectRef<OcBuildTrigger> _ocBuildTrigger;
    engine::ObjectRef<BuildingView> _building;
    std::string _progressText = "0/1";
    float _progressValue = 0.0f;
};

} // namespace game
