/*
 * Registers the mission card and its two halves, the running mission and the reward, as types
 * whose members are reachable by name. The outer view refers to both halves, and
 * UiMissionsViewPresenter switches between them and reads the trigger names and hint times from
 * here.
 */
#include "game/screens/hud/UiMissionsView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void UiMissionActiveView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiMissionActiveView;
    // Each string repeats its member's name, so renaming a member means deciding whether its
    // registered name changes as well.
    registry.Type<U>("UiMissionActiveView")
        .Base<UiView>()
        .Field("icon", &U::icon)
        .Field("slider", &U::slider)
        .Field("textCaption", &U::textCaption)
        .Field("textProgress", &U::textProgress)
        .Field("buttonFlyToTarget", &U::buttonFlyToTarget);
}

void UiMissionDoneView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiMissionDoneView;
    // Reward is left out because it is not set up with the view: the presenter assigns it each
    // time the reward card is shown.
    registry.Type<U>("UiMissionDoneView")
        .Base<UiView>()
        .Field("uiCurrencyView", &U::uiCurrencyView)
        .Field("buttonGetReward", &U::buttonGetReward);
}

void UiMissionsView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiMissionsView;
    // The triggers are registered as plain strings, and the presenter skips an empty one, so a
    // step without an animation needs no special case. The two hint times keep their defaults of
    // 60 and 5 seconds unless they are set to something else.
    registry.Type<U>("UiMissionsView")
        .Base<UiView>()
        .Field("uiMissionActiveView", &U::uiMissionActiveView)
        .Field("uiMissionDoneView", &U::uiMissionDoneView)
        .Field("fxDoneRoot", &U::fxDoneRoot)
        .Field("fxRewardRoot", &U::fxRewardRoot)
        .Field("hintRoot", &U::hintRoot)
        .Field("animator", &U::animator)
        .Field("triggerIsActiveMissionArrive", &U::triggerIsActiveMissionArrive)
        .Field("triggerIsActiveMissionNew", &U::triggerIsActiveMissionNew)
        .Field("triggerIsActiveMissionDone", &U::triggerIsActiveMissionDone)
        .Field("triggerIsDoneMissionRewardNew", &U::triggerIsDoneMissionRewardNew)
        .Field("triggerIsDoneMissionRewardGet", &U::triggerIsDoneMissionRewardGet)
        .Field("hintShowDelaySeconds", &U::hintShowDelaySeconds)
        .Field("hintShowDurationSeconds", &U::hintShowDurationSeconds);
}

} // namespace game
