/*
 * Declares a mission measured by a building's level instead of by added amounts. TryParseData
 * fills the references that the other methods read, and upgrade signals keep the count current
 * after Init. The reward offer is overridden because it depends on the price of the building's
 * next upgrade.
 */
#pragma once
// "UpgradeBuilding_X_ToLevel_Y": bring building ParamX to level ParamY. The
// marker stands at the building's upgrade zone; the progress text shows the
// buildings table's display levels where it overrides them.

#include "game/guidance/missions/CountingMission.h"

namespace engine {
class SignalBus;
}

namespace game {

class BuildingView;
class GameConfig;
class IBuildingsController;
class OcUpgradeTrigger;

class MissionUpgradeBuildingXToLevelY final : public CountingMission {
public:
    MissionUpgradeBuildingXToLevelY(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                    IBuildingsController &buildingsController,
                                    ITargetIndicatorsController &targetIndicatorsController,
                                    ICameraHighlightController &cameraHighlightController,
                                    ICurrencyController &currencyController, engine::SceneManager *scenes);

    void Init() override;
    std::string GetCaption() const override;
    std::string GetProgressText() const override;
    CurrencyAmountPtr GetRewardForUiOffer() const override;
    void SetProgress(float progress) override;

protected:
    const char *TypeName() const override { return "MissionUpgradeBuildingXToLevelY"; }

private:
    bool TryParseData();
    // Ignores other buildings and signals that arrive after completion.
    void OnBuildingUpgrade(const BuildingView &building);
    int32_t DisplayLevel(int32_t level) const;

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    IBuildingsController &_buildingsController;
    // Empty until TryParseData succeeds, so SetProgress, GetCaption and GetRewardForUiOffer check
    // it before use.
    engine::ObjectRef<BuildingView> _building;
    engine::ObjectRef<OcUpgradeTrigger> _ocUpgradeTrigger;
    // Filled by Init just before it subscribes, and compared with the id of each upgraded
    // building.
    std::string _targetBuildingDataId;
};

} // namespace game
