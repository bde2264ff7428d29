/*
 * Plays a full-screen fade in either direction through one shared routine, Play, which sets the
 * overlay's starting alpha, fires the animator's trigger and then reports completion after the
 * clip's length. Showing starts at alpha 0 and hiding at 1. Both directions wait for the length of
 * the same clip, FadeClip.
 */
#include "game/screens/common/UiLoadingFast.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"

namespace game {

void UiLoadingFast::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiLoadingFast>("UiLoadingFast")
        .Base<UiView>()
        .Field("animator", &UiLoadingFast::animator)
        .Field("image", &UiLoadingFast::image);
}

void UiLoadingFast::Construct(ILocalizationSetter &localizationSetter) {
    localizationSetter.InitLocalizableProject(this);
}

void UiLoadingFast::ShowAnimation(std::function<void()> complete) {
    Play(0.0f, ShowTrigger, std::move(complete));
}

void UiLoadingFast::HideAnimation(std::function<void()> complete) {
    Play(1.0f, HideTrigger, std::move(complete));
}

void UiLoadingFast::Play(float startAlpha, const char *trigger, std::function<void()> complete) {
    // Setting the alpha before the trigger gives the overlay the right starting look even if an
    // earlier fade left it elsewhere.
    if (engine::Image *overlay = image.Get())
        ExtensionsUi::SetAlpha(*overlay, startAlpha);
    engine::Animator *fade = animator.Get();
    if (fade != nullptr)
        fade->SetTrigger(trigger);
    if (!complete)
        return;
    const float wait = AnimationHelperStatic::GetAnimationDuration(fade, FadeClip);
    // Without a usable duration the callback runs inside this call, before ShowAnimation or
    // HideAnimation returns, so callers must be ready for that.
    if (wait <= 0.0f) {
        complete();
        return;
    }
    engine::TweenRunner &runner = engine::TweenRunner::Main();
    engine::Tween call = runner.DelayedCall(wait, std::move(complete));
    engine::TieTo(call, GameObject());
}

} // namespace game
