/*
 * Registers the no-ads popup's parts, trigger names and clip names, and reveals its timer and
 * discount mark together. The presenter drives the rest of the popup and calls the reveal once the
 * opening clip's time has passed.
 */
#include "game/screens/offers/UiOfferNoAdsView.h"

#include "game/screens/common/ButtonSmart.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void UiOfferNoAdsView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiOfferNoAdsView;
    registry.Type<U>("UiOfferNoAdsView")
        .Base<UiView>()
        .Field("textTitle", &U::textTitle)
        .Field("textDiscount", &U::textDiscount)
        .Field("textTickedCount", &U::textTickedCount)
        .Field("textTimer", &U::textTimer)
        .Field("textPriceFull", &U::textPriceFull)
        .Field("textPriceReal", &U::textPriceReal)
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonBuy", &U::buttonBuy)
        .Field("rootTimer", &U::rootTimer)
        .Field("rootDiscount", &U::rootDiscount)
        .Field("rootSaleBg", &U::rootSaleBg)
        .Field("rootLoader", &U::rootLoader)
        .Field("rootSpecialOffer", &U::rootSpecialOffer)
        .Field("animator", &U::animator)
        .Field("triggerShow", &U::triggerShow)
        .Field("triggerHide", &U::triggerHide)
        .Field("animationShowClipName", &U::animationShowClipName)
        .Field("animationHideClipName", &U::animationHideClipName)
        .Field("animatorSaleMark", &U::animatorSaleMark)
        .Field("animatorTimer", &U::animatorTimer)
        .Field("triggerShowTimerSaleMark", &U::triggerShowTimerSaleMark);
}

void UiOfferNoAdsView::ShowTimerAndSaleMarkWithAnimation() {
    // The roots go on before the triggers are set, so an animator placed under one of them is
    // already active when its trigger arrives.
    for (engine::SceneObject *root : {rootTimer.Get(), rootDiscount.Get()}) {
        if (root != nullptr)
            root->SetActive(true);
    }
    // The loop variable hides the member `animator`, so the popup's main animator gets no trigger
    // here. Both animators receive the same trigger name, so a new name has to exist in both of
    // their controllers.
    for (engine::Animator *animator : {animatorTimer.Get(), animatorSaleMark.Get()}) {
        if (animator != nullptr)
            animator->SetTrigger(triggerShowTimerSaleMark);
    }
}

} // namespace game
