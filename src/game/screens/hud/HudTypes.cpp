/*
 * Gathers the type registration of the HUD views in one function, which passes the same registry
 * to each class's static RegisterType in turn.
 */
#include "game/screens/hud/HudTypes.h"

#include "game/screens/hud/UiCastleProgressView.h"
#include "game/screens/hud/UiCharactersIndicatorView.h"
#include "game/screens/hud/UiFxView.h"
#include "game/screens/hud/UiHintsView.h"
#include "game/screens/hud/UiJoystickTutorialView.h"
#include "game/screens/hud/UiPlayerResourcesView.h"
#include "game/screens/hud/UiUnlockViews.h"

namespace game {

// The caller supplies the registry and keeps ownership of it. The calls run unconditionally and
// return nothing that is checked here. Each class describes its own fields, so a changed field is
// handled in that class, while a new HUD view class also needs its header included above and a
// call added to this list.
void RegisterHudViewTypes(engine::TypeRegistry &registry) {
    UiResourceItemView::RegisterType(registry);
    CollectionResourceItem::RegisterType(registry);
    UiPlayerResourcesView::RegisterType(registry);
    UiCastleProgressView::RegisterType(registry);
    UiHintSimpleNotificationView::RegisterType(registry);
    UiHintUpgradeBuildingView::RegisterType(registry);
    UiPurchasedShopItemView::RegisterType(registry);
    UiHintsView::RegisterType(registry);
    UiJoystickTutorialView::RegisterType(registry);
    UiFxItemView::RegisterType(registry);
    UiFxView::RegisterType(registry);
    UiHealthBarIndicatorView::RegisterType(registry);
    UiResourceIndicatorView::RegisterType(registry);
    UiMaxStackIndicatorView::RegisterType(registry);
    CollectionUiHealthBarIndicators::RegisterType(registry);
    CollectionUiResourceIndicator::RegisterType(registry);
    CollectionUiMaxStackIndicator::RegisterType(registry);
    UiCharactersIndicatorView::RegisterType(registry);
    UiUnlockBuildingView::RegisterType(registry);
    UiUnlockMapView::RegisterType(registry);
}

} // namespace game
