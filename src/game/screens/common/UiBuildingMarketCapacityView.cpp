/*
 * Describes the canvas's template fields to the registry and passes amounts on to a counter,
 * keeping none itself. Currencies is not registered, as it is filled at run time rather than by
 * the template.
 */
#include "game/screens/common/UiBuildingMarketCapacityView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void UiBuildingMarketCapacityView::RegisterType(engine::TypeRegistry &registry) {
    using V = UiBuildingMarketCapacityView;
    registry.Type<V>("UiBuildingMarketCapacityView")
        .Base<UiView>()
        .Field("bodyRoot", &V::bodyRoot)
        .Field("animatorBodyRoot", &V::animatorBodyRoot)
        .Field("animatorTriggerHide", &V::animatorTriggerHide)
        .Field("animationClipNameHide", &V::animationClipNameHide)
        .Field("collectionCurrencyView", &V::collectionCurrencyView)
        .Field("collectionNeedUpgradeCurrencyView", &V::collectionNeedUpgradeCurrencyView);
}

// Uses the overload without a maximum, so the counter's maximum text is left untouched. The caller
// picks the counter; it is not looked up in Currencies.
void UiBuildingMarketCapacityView::UpdatePricesInCanvas(UiCurrencyView &currencyView, int32_t count) {
    currencyView.ShowAmount(count);
}

} // namespace game
