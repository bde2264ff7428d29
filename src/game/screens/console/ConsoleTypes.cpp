/*
 * Gathers the console's type entries behind one call. RegisterConsoleViewTypes goes through a
 * fixed list, calling each class's RegisterType; two of those are defined here, and the banner's
 * entry is written inline. A new console type has to be added to that list by hand to be
 * registered through it.
 */
#include "game/screens/console/ConsoleTypes.h"

#include "game/screens/console/FrameRateMonitor.h"
#include "game/screens/console/UiBannerDebug.h"
#include "game/screens/console/UiDebugAdIndicationView.h"
#include "game/screens/console/UiDebugAdView.h"
#include "game/screens/console/UiDebugConsoleView.h"
#include "game/screens/console/UiDebugMissionView.h"
#include "game/screens/console/UiDebugPurchaseView.h"
#include "game/screens/console/UiDebugResourcesView.h"
#include "game/screens/console/UiDebugSavesView.h"
#include "game/screens/console/UiDebugSettingsView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

// Only the close button and the toggle group are fields; the tab panels are not listed, and
// IUiDebugConsoleTabs starts them in hierarchy order.
void UiDebugConsoleView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiDebugConsoleView>("UiDebugConsoleView")
        .Base<UiView>()
        .Field("buttonClose", &UiDebugConsoleView::buttonClose)
        .Field("toggleGroup", &UiDebugConsoleView::toggleGroup);
}

// The presenter tests each of these references before touching its object, so an unset one is
// skipped and not dereferenced.
void UiDebugAdIndicationView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugAdIndicationView;
    registry.Type<U>("UiDebugAdIndicationView")
        .Base<UiView>()
        .Field("imageAdIndicator", &U::imageAdIndicator)
        .Field("imageActivityIndicator", &U::imageActivityIndicator)
        .Field("imageInActivityIndicator", &U::imageInActivityIndicator)
        .Field("textAdEventName", &U::textAdEventName)
        .Field("textInputInactivity", &U::textInputInactivity);
}

void RegisterConsoleViewTypes(engine::TypeRegistry &registry) {
    // The monitor is a plain component, not a UiView, and its entry names no base.
    FrameRateMonitor::RegisterType(registry);
    UiDebugConsoleView::RegisterType(registry);
    UiDebugAdIndicationView::RegisterType(registry);
    // UiBannerDebug declares no fields and no RegisterType of its own, so its entry is spelled out
    // here.
    registry.Type<UiBannerDebug>("UiBannerDebug").Base<UiView>();
    UiDebugAdView::RegisterType(registry);
    UiDebugMissionView::RegisterType(registry);
    UiDebugPurchaseView::RegisterType(registry);
    // The item, its collection and the view that follows are separate types, so each needs its own
    // call; the save types below follow the same pattern.
    UiDebugCurrencyItem::RegisterType(registry);
    CollectionDebugCurrencyItem::RegisterType(registry);
    UiDebugItemCurrencyView::RegisterType(registry);
    UiDebugSavesExportView::RegisterType(registry);
    UiDebugSaveItem::RegisterType(registry);
    CollectionDebugSaveItem::RegisterType(registry);
    UiDebugSavesImportView::RegisterType(registry);
    UiDebugSavesView::RegisterType(registry);
    UiDebugSettingsView::RegisterType(registry);
}

} // namespace game
