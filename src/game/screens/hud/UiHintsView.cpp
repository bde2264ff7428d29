/*
 * Describes the hint views to the type registry, giving each one its base class and its public
 * fields by name. The views hold no behaviour here; they are plain sets of references for other
 * code to fill and drive.
 */
#include "game/screens/hud/UiHintsView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiHintSimpleNotificationView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiHintSimpleNotificationView>("UiHintSimpleNotificationView")
        .Base<UiViewCanvasGroup>()
        .Field("textCaption", &UiHintSimpleNotificationView::textCaption);
}

// The type given to Base has to agree with the inheritance in the header. This hint and the
// purchased-item one derive from UiView, while the notification and the whole screen derive from
// UiViewCanvasGroup.
void UiHintUpgradeBuildingView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiHintUpgradeBuildingView>("UiHintUpgradeBuildingView")
        .Base<UiView>()
        .Field("textCaption", &UiHintUpgradeBuildingView::textCaption)
        .Field("animator", &UiHintUpgradeBuildingView::animator);
}

void UiPurchasedShopItemView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiPurchasedShopItemView>("UiPurchasedShopItemView")
        .Base<UiView>()
        .Field("icon", &UiPurchasedShopItemView::icon)
        .Field("textItem", &UiPurchasedShopItemView::textItem)
        .Field("animator", &UiPurchasedShopItemView::animator)
        .Field("animationClipName", &UiPurchasedShopItemView::animationClipName);
}

// A new hint needs a registered type of its own as well as a field entry here, since the field
// only refers to the child view.
void UiHintsView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiHintsView>("UiHintsView")
        .Base<UiViewCanvasGroup>()
        .Field("Root", &UiHintsView::Root)
        .Field("ImageHintBackground", &UiHintsView::ImageHintBackground)
        .Field("rewardFx", &UiHintsView::rewardFx)
        .Field("hintSimpleNotificationView", &UiHintsView::hintSimpleNotificationView)
        .Field("hintUpgradeBuildingView", &UiHintsView::hintUpgradeBuildingView)
        .Field("hintPurchasedShopItemView", &UiHintsView::hintPurchasedShopItemView);
}

} // namespace game
