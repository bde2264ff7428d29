/*
 * Registers the offer button's fields with the type registry and draws one time fraction on two
 * widgets at once, the bar and the ring.
 */
#include "game/screens/offers/UiOfferResourcesButtonView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

void UiOfferResourcesButtonView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiOfferResourcesButtonView;
    registry.Type<U>("UiOfferResourcesButtonView")
        .Base<UiView>()
        .Field("root", &U::root)
        .Field("currencyView", &U::currencyView)
        .Field("buttonPressImage", &U::buttonPressImage)
        .Field("slider", &U::slider)
        .Field("ring", &U::ring)
        .Field("animator", &U::animator)
        .Field("animationButtonPressName", &U::animationButtonPressName)
        .Field("animationButtonHideShowName", &U::animationButtonHideShowName)
        .Field("triggerButtonPress", &U::triggerButtonPress)
        .Field("triggerButtonHide", &U::triggerButtonHide)
        .Field("triggerButtonShow", &U::triggerButtonShow)
        .Field("fxRoot", &U::fxRoot);
}

// The value is the share of time left, so 0.25 puts both the slider and the ring's fill at a
// quarter. Each widget is looked up and checked on its own, so a template without a ring still
// moves its bar, and one with neither does nothing.
void UiOfferResourcesButtonView::ShowTimeLeft(float value) {
    if (engine::Slider *bar = slider.Get())
        bar->SetValue(value);
    if (engine::Image *image = ring.Get())
        image->SetFillAmount(value);
}

} // namespace game
