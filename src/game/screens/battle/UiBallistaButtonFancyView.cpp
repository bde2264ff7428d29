/*
 * Holds the two slide animations of the ballista promo button and the registration of its fields.
 * UiBallistaButtonFancyViewPresenter drives it: the view does no timing of its own and just keeps
 * the isShow flag, which changes when an animation is asked for, not when it ends.
 */
#include "game/screens/UiBallistaButtonFancyView.h"

#include "game/ui_framework/EAnimationTarget.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace game {

void UiBallistaButtonFancyView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiBallistaButtonFancyView;
    registry.Type<U>("UiBallistaButtonFancyView")
        .Base<UiView>()
        .Field("body", &U::body)
        .Field("buttonActivate", &U::buttonActivate)
        .Field("sliderLeftTime", &U::sliderLeftTime)
        .Field("isShow", &U::isShow);
}

// With body unset the flag still changes, but nothing is animated and complete is not called.
void UiBallistaButtonFancyView::ShowExpandAnimation(std::function<void()> complete) {
    isShow = true;
    if (engine::RectTransform *rect = body.Get())
        UiViewExtensions::ExpandAnimation(*this, *rect, EAnimationTarget::Right, std::move(complete),
                                          engine::Ease::OutBack);
}

void UiBallistaButtonFancyView::ShowCollapseAnimation(std::function<void()> complete) {
    isShow = false;
    if (engine::RectTransform *rect = body.Get())
        UiViewExtensions::CollapseAnimation(this, *rect, EAnimationTarget::Left, std::move(complete),
                                            engine::Ease::InBack);
}

} // namespace game
