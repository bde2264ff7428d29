/*
 * Registers the no-ads button's fields and shows or hides its timer and sale mark. Showing is
 * immediate: objects on, then triggers. Hiding goes through HideAfterClip once for each block,
 * which sets the trigger and switches the object off when the clip's length has passed.
 */
#include "game/screens/settings/UiSettingsNoAds.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiSettingsNoAds::RegisterType(engine::TypeRegistry &registry) {
    using U = UiSettingsNoAds;
    registry.Type<U>("UiSettingsNoAds")
        .Base<UiView>()
        .Field("button", &U::button)
        .Field("icon", &U::icon)
        .Field("rootTimer", &U::rootTimer)
        .Field("rootSaleMark", &U::rootSaleMark)
        .Field("rootSale", &U::rootSale)
        .Field("textDiscountCountdown", &U::textDiscountCountdown)
        .Field("animatorSaleMark", &U::animatorSaleMark)
        .Field("animatorTimer", &U::animatorTimer)
        .Field("triggerShow", &U::triggerShow)
        .Field("triggerHide", &U::triggerHide)
        .Field("animationClipNameShow", &U::animationClipNameShow)
        .Field("animationNameClipNameHide", &U::animationNameClipNameHide);
}

void UiSettingsNoAds::ShowTimerAndSaleMarkWithAnimation(bool value) {
    if (value) {
        // Both objects go on before any trigger is set, so the show animation has an active object
        // to play on. A missing timer or mark is skipped without holding back the other.
        for (engine::SceneObject *root : {rootTimer.Get(), rootSaleMark.Get()}) {
            if (root != nullptr)
                root->SetActive(true);
        }
        for (engine::Animator *animator : {animatorTimer.Get(), animatorSaleMark.Get()}) {
            if (animator != nullptr)
                animator->SetTrigger(triggerShow);
        }
        return;
    }
    HideAfterClip(animatorTimer.Get(), rootTimer.Get());
    HideAfterClip(animatorSaleMark.Get(), rootSaleMark.Get());
}

void UiSettingsNoAds::HideAfterClip(engine::Animator *animator, engine::SceneObject *root) {
    if (animator != nullptr)
        animator->SetTrigger(triggerHide);
    const float length = AnimationHelperStatic::GetAnimationDuration(animator, animationNameClipNameHide);
    // With no clip length there is nothing to wait for, so the object goes off at once. A clip of
    // 0.5 s instead keeps it visible for half a second of real time.
    if (length <= 0.0f) {
        if (root != nullptr)
            root->SetActive(false);
        return;
    }
    // The delay is tied to the widget, not to this object, so the object is looked up again in
    // case it went first.
    engine::ObjectRef<engine::SceneObject> ref(root);
    engine::Tween delay = UiViewExtensions::Runner().DelayedCall(length, [ref] {
        if (engine::SceneObject *target = ref.Get())
            target->SetActive(false);
    });
    delay.SetIgnoreTimeScale(true);
    engine::TieTo(delay, GameObject());
}

} // namespace game
