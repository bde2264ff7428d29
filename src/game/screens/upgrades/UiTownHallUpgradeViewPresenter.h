#pragma once
// The town hall's panel: every building of the level as a tile (built, then
// ready to build, then locked), optional filler tiles up to a target count,
// and the town hall's next level bought for its price. It follows the town
// hall's zone and upgrades the building view itself.

#include "game/screens/UiTownHallUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

#include <vector>

namespace game {

class GameEntity;
class ICurrencyController;
class IBuildingsProvider;
class ITownHallAddedReactiveSystem;
class IUpgradeProvider;

class UiTownHallUpgradeViewPresenter : public UiPresenter<UiTownHallUpgradeView> {
public:
    static constexpr const char *kLogOwner = "UiTownHallUpgradeViewPresenter";
    static constexpr float kMaxLevelFxSeconds = 2.0f; // scaled

    UiTownHallUpgradeViewPresenter(ITownHallAddedReactiveSystem &zones, IUpgradeProvider &upgradeProvider,
                                   IBuildingsProvider &buildingsProvider, ICurrencyController &currencyController);

    void Initialize() override;
    void Dispose() override;

    // Rebuilds the tiles and the upgrade button.
    void Open();
    // Buys the town hall's next level; refused with a warning when it has none.
    void Upgrade();

private:
    void AddBuildingTiles();
    void AddFakeTiles(const GameEntity *townHall);
    void ShowUpgradeButton(GameEntity *townHall);

    ITownHallAddedReactiveSystem &_zones;
    IUpgradeProvider &_upgradeProvider;
    IBuildingsProvider &_buildingsProvider;
    ICurrencyController &_currencyController;
    std::vector<GameEntity *> _buildingsCache; // refilled by each query
    engine::Tween _hideFx;
};

} // namespace game
