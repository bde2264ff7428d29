/*
 * Registers the sell panel's view classes and their fields with the engine's type registry; the
 * panel reaches its rows through the registered collection.
 */
#include "game/screens/upgrades/UiItemSellView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void UiItemSellItemView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiItemSellItemView;
    // Each exchange button is registered with its empty counterpart, since the presenter switches
    // the two as a pair. The exchange pointer, the selected amount and the entity are run-time
    // state and stay unregistered.
    registry.Type<U>("UiItemSellItemView")
        .Base<UiView>()
        .Field("iconSource", &U::iconSource)
        .Field("iconTarget", &U::iconTarget)
        .Field("targetCurrency", &U::targetCurrency)
        .Field("targetCurrencyReward", &U::targetCurrencyReward)
        .Field("buttonExchange", &U::buttonExchange)
        .Field("buttonExchangeEmpty", &U::buttonExchangeEmpty)
        .Field("buttonExchangeReward", &U::buttonExchangeReward)
        .Field("buttonExchangeRewardEmpty", &U::buttonExchangeRewardEmpty);
}

void CollectionUiItemSellItem::RegisterType(engine::TypeRegistry &registry) {
    // The row collection has no fields of its own to list: AddFields, from the collection base,
    // supplies them.
    auto type = registry.Type<CollectionUiItemSellItem>("CollectionUiItemSellItem");
    AddFields(type);
}

void UiItemSellView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiItemSellView;
    registry.Type<U>("UiItemSellView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("collectionUiItemSellItems", &U::collectionUiItemSellItems);
}

} // namespace game
