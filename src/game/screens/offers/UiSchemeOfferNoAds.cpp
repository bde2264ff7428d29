#include "game/screens/offers/UiSchemeOfferNoAds.h"

#include "game/screens/UiBarracksUpgradeViewPresenter.h"
#include "game/screens/UiBattleActivateMapViewPresenter.h"
#include "game/screens/UiCharUpgradeViewPresenter.h"
#include "game/screens/UiChestRewardPresenter.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/UiSettingsViewPresenter.h"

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
