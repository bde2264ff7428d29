/*
 * Gives the shop's view fields their names in the engine's type registry and plays the entrance of
 * the sale mark. Each RegisterType pairs a text key with a member pointer. The views set no prices
 * and handle no clicks: the presenter does both through these references.
 * ShowSaleMarkWithAnimation is the one method here that changes the scene.
 */
#include "game/screens/offers/UiShopView.h"

#include "game/screens/common/ButtonSmart.h"
#include "game/screens/common/UiHelper.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiShopItemNoAds::RegisterType(engine::TypeRegistry &registry) {
    using U = UiShopItemNoAds;
    // A key is plain text that the compiler doesn't compare with the member beside it, so renaming
    // a member leaves its key as it was.
    registry.Type<U>("UiShopItemNoAds")
        .Base<UiView>()
        .Field("textDiscount", &U::textDiscount)
        .Field("textTickedCount", &U::textTickedCount)
        .Field("textPriceFull", &U::textPriceFull)
        .Field("textPriceReal", &U::textPriceReal)
        .Field("buttonBuy", &U::buttonBuy)
        .Field("rootDiscount", &U::rootDiscount)
        .Field("rootLoader", &U::rootLoader)
        .Field("rootSaleBg", &U::rootSaleBg)
        .Field("animator", &U::animator)
        .Field("triggerShow", &U::triggerShow)
        .Field("triggerHide", &U::triggerHide)
        .Field("triggerPurchase", &U::triggerPurchase)
        .Field("animationHideClipName", &U::animationHideClipName)
        .Field("animationShowClipName", &U::animationShowClipName)
        .Field("animationPurchaseClipName", &U::animationPurchaseClipName)
        .Field("animatorSaleMark", &U::animatorSaleMark)
        .Field("triggerShowTimerSaleMark", &U::triggerShowTimerSaleMark);
}

void UiShopItemNoAds::ShowSaleMarkWithAnimation() {
    // The presenter switches this object off on an offer refresh and calls here after a delay, so
    // the mark has to be active again before its trigger is set. The two references are checked
    // separately: without an animator the mark still appears, just with no animation.
    if (rootDiscount.Get() != nullptr)
        rootDiscount->SetActive(true);
    if (animatorSaleMark.Get() != nullptr)
        animatorSaleMark->SetTrigger(triggerShowTimerSaleMark);
}

void UiShopItemTicketView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiShopItemTicketView;
    registry.Type<U>("UiShopItemTicketView")
        .Base<UiView>()
        .Field("buttonBuy", &U::buttonBuy)
        .Field("textCount", &U::textCount)
        .Field("textPrice", &U::textPrice)
        .Field("icon", &U::icon)
        .Field("rootLoader", &U::rootLoader)
        .Field("animator", &U::animator)
        .Field("triggerPurchase", &U::triggerPurchase)
        .Field("animationPurchaseClipName", &U::animationPurchaseClipName);
}

void CollectionShopItemTicket::RegisterType(engine::TypeRegistry &registry) {
    // The builder is kept in a variable because AddFields needs it as an argument; the collection
    // class has no fields of its own to chain here.
    auto type = registry.Type<CollectionShopItemTicket>("CollectionShopItemTicket");
    AddFields(type);
}

void UiShopView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiShopView;
    registry.Type<U>("UiShopView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("rootPurchasedNoAds", &U::rootPurchasedNoAds)
        .Field("uiShopItemNoAds", &U::uiShopItemNoAds)
        .Field("collectionShopItemTicket", &U::collectionShopItemTicket)
        .Field("animatorNoAds", &U::animatorNoAds)
        .Field("triggerShowNoAds", &U::triggerShowNoAds)
        .Field("showNoAdsAnimationClipName", &U::showNoAdsAnimationClipName)
        .Field("fxNoAdsUiHelper", &U::fxNoAdsUiHelper);
}

} // namespace game
