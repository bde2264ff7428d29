#pragma once
// The production building's upgrade panel: shows the price of the next level
// and the compared stat, and upgrades for the price or for a rewarded
// advertisement while the leader stands in the building's upgrade zone.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/screens/IUiButtonsUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiButtonsUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/ecs/Entity.h"

#include <vector>

namespace game {

class IAdController;
class ICurrencyController;
class IUpgradeProvider;

class UiButtonsUpgradeViewPresenter final : public UiPresenter<UiButtonsUpgradeView>,
                                            public IUiButtonsUpgradeViewPresenter {
public:
    static constexpr const char *kLogOwner = "UiButtonsUpgradeViewPresenter";
    static constexpr const char *AdPlacement = "ad_rewarded_upgrade_building_level";

    UiButtonsUpgradeViewPresenter(ICurrencyController &currencyController, IAdController &adController,
                                  IUpgradeProvider &upgradeProvider);

    void Initialize() override;

    void Open(GameEntity &entity, bool hasUpgradeBeforeOpen) override;
    void Close() override;

    // A paid upgrade of the shown building, whatever the buttons show.
    void ButtonUpgrade();

private:
    void ShowStats(GameEntity &entity);
    void FreeUpgrade();
    void LevelUp(GameEntity &entity, bool isFree);
    // The shown building when it may still be upgraded; a warning otherwise.
    GameEntity *UpgradableEntity(const char *what);

    ICurrencyController &_currencyController;
    IAdController &_adController;
    IUpgradeProvider &_upgradeProvider;

    engine::EntityRef<GameEntity> _entity;
    // The building's own upgrade-table list for its current level, not a copy.
    const std::vector<CurrencyAmountPtr> *_price = nullptr;
    bool _hasUpgrade = false; // an upgrade since the zone opened the panel: no close interstitial
};

} // namespace game
