/*
 * Fills the no-ads group with six presenters: shop, chest reward, settings, the two upgrade
 * screens and the map's battle activation. Adding a screen here makes the no-ads popup wait for
 * that one too.
 */
#include "game/screens/offers/UiSchemeOfferNoAds.h"

#include "game/screens/map/UiBattleActivateMapViewPresenter.h"
#include "game/screens/offers/UiChestRewardPresenter.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/UiSettingsViewPresenter.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"

namespace game {

void UiSchemeOfferNoAds::Initialize() {
    AddPresenter<UiShopViewPresenter>();
    AddPresenter<UiChestRewardPresenter>();
    AddPresenter<UiSettingsViewPresenter>();
    AddPresenter<UiBarracksUpgradeViewPresenter>();
    AddPresenter<UiCharUpgradeViewPresenter>();
    AddPresenter<UiBattleActivateMapViewPresenter>();
}

} // namespace game
