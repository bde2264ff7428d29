/*
 * Registers the panel's buttons and currency views with the type registry. The includes bring in
 * the full types behind these references, which the header only declares forward.
 */
#include "game/screens/map/UiBattleActivateMapView.h"

#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

void UiBattleActivateMapView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiBattleActivateMapView;
    registry.Type<U>("UiBattleActivateMapView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonBattleActivateMap", &U::buttonBattleActivateMap)
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCurrencyView", &U::buttonCurrencyView)
        .Field("collectionCurrencyView", &U::collectionCurrencyView);
}

} // namespace game
