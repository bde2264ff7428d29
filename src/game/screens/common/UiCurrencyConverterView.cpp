/*
 * Registers the canvas parts a template sets and forwards a count with its maximum to one counter;
 * Currencies is left out because it is filled at run time.
 */
#include "game/screens/common/UiCurrencyConverterView.h"

#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void UiCurrencyConverterView::RegisterType(engine::TypeRegistry &registry) {
    using V = UiCurrencyConverterView;
    registry.Type<V>("UiCurrencyConverterView")
        .Base<UiView>()
        .Field("converterOnView", &V::converterOnView)
        .Field("converterOffView", &V::converterOffView)
        .Field("rootIsFull", &V::rootIsFull)
        .Field("collectionCurrencyView", &V::collectionCurrencyView);
}

// The overload with a maximum writes that text first and then runs the plain one, so the icon is
// punched once per call.
void UiCurrencyConverterView::UpdatePricesInCanvas(UiCurrencyView &currencyView, int32_t count, int32_t maximum) {
    currencyView.ShowAmount(count, maximum);
}

} // namespace game
