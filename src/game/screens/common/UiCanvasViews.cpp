/*
 * Describes the four zone canvas records to the type registry in one free function. They are plain
 * structs without a view base, so there is no Base step here, and registration gives them no
 * behaviour: it only pairs a name with each member.
 */
#include "game/screens/common/UiCanvasViews.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void RegisterCanvasViewRows(engine::TypeRegistry &registry) {
    // A member added to one of these structs also needs its Field entry here; without it the code
    // still compiles, but the registry does not know the member and the reference keeps its empty
    // default.
    registry.Type<UiCanvasCollectView>("UiCanvasCollectView")
        .Field("textTriggerZone", &UiCanvasCollectView::textTriggerZone)
        .Field("imageIcon", &UiCanvasCollectView::imageIcon);
    registry.Type<UiCanvasMachineView>("UiCanvasMachineView")
        .Field("rewardedRoot", &UiCanvasMachineView::rewardedRoot)
        .Field("freeRoot", &UiCanvasMachineView::freeRoot)
        .Field("rootIconCurrencyVideo", &UiCanvasMachineView::rootIconCurrencyVideo)
        .Field("rootIconCurrencyTicket", &UiCanvasMachineView::rootIconCurrencyTicket)
        .Field("rootLoaderAd", &UiCanvasMachineView::rootLoaderAd)
        .Field("textCooldown", &UiCanvasMachineView::textCooldown)
        .Field("imageProgressBarZone", &UiCanvasMachineView::imageProgressBarZone);
    registry.Type<UiCanvasUpgradeView>("UiCanvasUpgradeView")
        .Field("textCurrencyAmount", &UiCanvasUpgradeView::textCurrencyAmount)
        .Field("iconCurrency", &UiCanvasUpgradeView::iconCurrency)
        .Field("iconRank", &UiCanvasUpgradeView::iconRank)
        .Field("textRank", &UiCanvasUpgradeView::textRank);
    registry.Type<UiCanvasBuildView>("UiCanvasBuildView")
        .Field("textCount", &UiCanvasBuildView::textCount)
        .Field("imageIcon", &UiCanvasBuildView::imageIcon);
}

} // namespace game
