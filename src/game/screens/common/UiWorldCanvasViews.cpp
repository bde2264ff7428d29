/*
 * Ties the type and field names of the views that float in the world to their C++ members.
 * RegisterWorldCanvasViewTypes is the entry point: it writes out the entries of the plain views
 * itself and calls RegisterType on the classes that bring their own. Each entry gives the parent
 * class and the references of that view, while state that changes during play stays out.
 */
#include "game/screens/common/UiWorldCanvasViews.h"

#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyConverterView.h"
#include "game/screens/common/UiInteractView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/Text.h"

namespace game {

// The class is not declared in this unit's own header, yet its entry is defined here and added by
// RegisterWorldCanvasViewTypes.
void UiInteractView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiInteractView>("UiInteractView")
        .Base<UiView>()
        .Field("imageProgress", &UiInteractView::imageProgress);
}

// The quoted names are independent of the C++ ones: renaming a member leaves its registered name
// as it was, and whatever looks a field up by text depends on that string.
void RegisterWorldCanvasViewTypes(engine::TypeRegistry &registry) {
    CollectionCurrencyView::RegisterType(registry);
    UiInteractView::RegisterType(registry);
    // This view and the next share two field names, but neither derives from the other, so each
    // entry lists its own members in full.
    registry.Type<CurrencyConverterOffView>("CurrencyConverterOffView")
        .Base<UiView>()
        .Field("imageCurrencyInIcon", &CurrencyConverterOffView::imageCurrencyInIcon)
        .Field("imageCurrencyOutIcon", &CurrencyConverterOffView::imageCurrencyOutIcon)
        .Field("collectionCurrencyView", &CurrencyConverterOffView::collectionCurrencyView);
    registry.Type<CurrencyConverterOnView>("CurrencyConverterOnView")
        .Base<UiView>()
        .Field("textCurrencyInCount", &CurrencyConverterOnView::textCurrencyInCount)
        .Field("imageCurrencyOutIcon", &CurrencyConverterOnView::imageCurrencyOutIcon)
        .Field("imageCurrencyOutProgress", &CurrencyConverterOnView::imageCurrencyOutProgress)
        .Field("collectionCurrencyView", &CurrencyConverterOnView::collectionCurrencyView);
    registry.Type<UiBuildingCapacityView>("UiBuildingCapacityView")
        .Base<UiView>()
        .Field("iconCurrency", &UiBuildingCapacityView::iconCurrency)
        .Field("imageProgress", &UiBuildingCapacityView::imageProgress)
        .Field("isFullRoot", &UiBuildingCapacityView::isFullRoot)
        .Field("isOnRoot", &UiBuildingCapacityView::isOnRoot);
    // There are no fields to list, but the entry still gives the class a registered name and its
    // parent.
    registry.Type<UiBuildingFullWarningView>("UiBuildingFullWarningView").Base<UiView>();
    registry.Type<UiMarketTradeView>("UiMarketTradeView")
        .Base<UiView>()
        .Field("isOkRoot", &UiMarketTradeView::isOkRoot)
        .Field("isErrorRoot", &UiMarketTradeView::isErrorRoot)
        .Field("imageProgress", &UiMarketTradeView::imageProgress)
        .Field("currencyView", &UiMarketTradeView::currencyView)
        .Field("currencyViewError", &UiMarketTradeView::currencyViewError);
    // The registered base follows the C++ parent, here UiViewCanvasGroup. Currencies, the punch
    // tween and CurrentExchangeCount have no entry; the map, for one, is filled by the disposal
    // zone during play.
    registry.Type<UiResourcesDisposeView>("UiResourcesDisposeView")
        .Base<UiViewCanvasGroup>()
        .Field("rootIsEmpty", &UiResourcesDisposeView::rootIsEmpty)
        .Field("rootInventory", &UiResourcesDisposeView::rootInventory)
        .Field("textCurrencyExchangeCount", &UiResourcesDisposeView::textCurrencyExchangeCount)
        .Field("imageCurrencyExchange", &UiResourcesDisposeView::imageCurrencyExchange)
        .Field("inventoryResourcesGridLayout", &UiResourcesDisposeView::inventoryResourcesGridLayout)
        .Field("inventoryResourcesHorizontalLayout", &UiResourcesDisposeView::inventoryResourcesHorizontalLayout)
        .Field("collectionCurrencyViewIsInventory", &UiResourcesDisposeView::collectionCurrencyViewIsInventory);
    // Both error marks derive from UiViewCanvasParent, so their entries name that class and not
    // UiView.
    registry.Type<UiStockErrorView>("UiStockErrorView")
        .Base<UiViewCanvasParent>()
        .Field("icon", &UiStockErrorView::icon);
    registry.Type<UiStorageErrorView>("UiStorageErrorView")
        .Base<UiViewCanvasParent>()
        .Field("caption", &UiStorageErrorView::caption);
    registry.Type<UiBotOrderView>("UiBotOrderView").Base<UiView>().Field("currencyView", &UiBotOrderView::currencyView);
    registry.Type<UiTradeProgressView>("UiTradeProgressView")
        .Base<UiView>()
        .Field("imageProgress", &UiTradeProgressView::imageProgress);
    // These two list their fields in their own RegisterType, so a field added there needs no
    // change here.
    UiBuildingMarketCapacityView::RegisterType(registry);
    UiCurrencyConverterView::RegisterType(registry);
}

} // namespace game
