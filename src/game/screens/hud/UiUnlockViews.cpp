/*
 * Registers the references of both banners with the type registry. Text fields exist only on the
 * building banner; the map banner has just its animator.
 */
#include "game/screens/hud/UiUnlockViews.h"

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

void UiUnlockBuildingView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiUnlockBuildingView;
    registry.Type<U>("UiUnlockBuildingView")
        .Base<UiView>()
        .Field("textBuildingName", &U::textBuildingName)
        .Field("textDescription", &U::textDescription)
        .Field("animator", &U::animator);
}

// Built on the canvas group view, unlike the building banner, which uses the plain UiView as its
// base.
void UiUnlockMapView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiUnlockMapView>("UiUnlockMapView")
        .Base<UiViewCanvasGroup>()
        .Field("animator", &UiUnlockMapView::animator);
}

} // namespace game
