/*
 * Passes one registry to the RegisterType of each map view and of the panel, so a single call
 * makes them all known. A view type added to the map needs its own line here.
 */
#include "game/screens/map/MapTypes.h"

#include "game/screens/map/UiBattleActivateMapView.h"
#include "game/screens/map/UiMap2DView.h"
#include "game/screens/map/UiMapViews.h"

namespace game {

void RegisterMapViewTypes(engine::TypeRegistry &registry) {
    UiMapBackground::RegisterType(registry);
    UiMapConnector::RegisterType(registry);
    UiCastleBgVisual::RegisterType(registry);
    UiCastleVisual::RegisterType(registry);
    UiMapAttackBase::RegisterType(registry);
    UiMapAttackView::RegisterType(registry);
    UiMapAttackHardView::RegisterType(registry);
    UiMapCastleView::RegisterType(registry);
    UiMap2DView::RegisterType(registry);
    UiBattleActivateMapView::RegisterType(registry);
}

} // namespace game
