/*
 * Registers the components found on the map's templates and gives castle visuals and attack
 * markers their behaviour. A castle visual shows its state by switching child objects, and its
 * done and unlock animations pair an animator trigger with a timer as long as a named clip.
 * Markers combine the show and hide of UiView with triggers of their own. The presenter decides
 * when any of this happens; the code here keeps no record of the current state.
 */
#include "game/screens/map/UiMapViews.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/screens/common/UiStarsView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

void Switch(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

} // namespace

// The uiMapCastleView list holds the castle anchors of a row. Its length decides how many castle
// numbers the row takes up, so a changed list shifts the numbers of all later rows.
void UiMapBackground::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiMapBackground>("UiMapBackground")
        .Field("rootConnector", &UiMapBackground::rootConnector)
        .Field("uiMapCastleView", &UiMapBackground::uiMapCastleView);
}

// Has no fields to load; the presenter uses the component's presence on a template root to
// recognise a connector.
void UiMapConnector::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiMapConnector>("UiMapConnector");
}

void UiCastleBgVisual::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiCastleBgVisual>("UiCastleBgVisual");
}

void UiCastleVisual::RegisterType(engine::TypeRegistry &registry) {
    using U = UiCastleVisual;
    registry.Type<U>("UiCastleVisual")
        .Field("buttonSelect", &U::buttonSelect)
        .Field("rootSelect", &U::rootSelect)
        .Field("rootLocked", &U::rootLocked)
        .Field("rootDone", &U::rootDone)
        .Field("rootFxDone", &U::rootFxDone)
        .Field("rootIsHard", &U::rootIsHard)
        .Field("animator", &U::animator)
        .Field("triggerDone", &U::triggerDone)
        .Field("triggerUnlock", &U::triggerUnlock)
        .Field("triggerArrive", &U::triggerArrive)
        .Field("animationDoneClipName", &U::animationDoneClipName)
        .Field("animationUnlockClipName", &U::animationUnlockClipName);
}

// Enables the animator before setting the trigger, as Play does, so a visual may start with its
// animator off.
void UiCastleVisual::ShowArriveAnimation() {
    if (engine::Animator *target = animator.Get()) {
        target->SetEnabled(true);
        target->SetTrigger(triggerArrive);
    }
}

float UiCastleVisual::ShowDoneAnimation(std::function<void()> complete) {
    return Play(triggerDone, animationDoneClipName, std::move(complete));
}

float UiCastleVisual::ShowUnlockAnimation(std::function<void()> complete) {
    return Play(triggerUnlock, animationUnlockClipName, std::move(complete));
}

// Starts the trigger and returns the clip's length, so a caller can either pass a callback or time
// the next step itself. The trigger and the clip name are set separately and have to describe the
// same animation, or the callback comes too early or too late.
float UiCastleVisual::Play(const std::string &trigger, const std::string &clip, std::function<void()> complete) {
    engine::Animator *target = animator.Get();
    if (target != nullptr) {
        target->SetEnabled(true);
        target->SetTrigger(trigger);
    }
    const float duration = AnimationHelperStatic::GetAnimationDuration(target, clip);
    // An empty callback starts no timer. ShowMapExpandBorder relies on this and uses the returned
    // length.
    if (complete) {
        engine::Tween wait = engine::TweenRunner::Main().DelayedCall(duration, std::move(complete));
        engine::TieTo(wait, GameObject());
    }
    return duration;
}

// The three state setters each write all three roots, so exactly one of those that are set is on
// afterwards, whatever the state before. They leave rootFxDone and rootIsHard as they are.
void UiCastleVisual::SetLocked() {
    Switch(rootDone, false);
    Switch(rootLocked, true);
    Switch(rootSelect, false);
}

void UiCastleVisual::SetDone() {
    Switch(rootDone, true);
    Switch(rootLocked, false);
    Switch(rootSelect, false);
}

void UiCastleVisual::SetActive() {
    Switch(rootDone, false);
    Switch(rootLocked, false);
    Switch(rootSelect, true);
}

void UiMapAttackBase::RegisterType(engine::TypeRegistry &registry) {
    using U = UiMapAttackBase;
    registry.Type<U>("UiMapAttackBase")
        .Base<UiView>()
        .Field("animator", &U::animator)
        .Field("triggerShow", &U::triggerShow)
        .Field("triggerHide", &U::triggerHide)
        .Field("triggerArrive", &U::triggerArrive)
        .Field("animationHideClipName", &U::animationHideClipName);
}

void UiMapAttackBase::ShowWithAnimationArrive() {
    ShowAndTrigger(triggerArrive);
}

void UiMapAttackBase::ShowWithAnimation() {
    ShowAndTrigger(triggerShow);
}

// Triggers the animation first and calls Hide after the clip's length, since hiding at once would
// cut the animation off. The reference is tested in the callback because the marker may be gone by
// then.
void UiMapAttackBase::HideWithAnimation() {
    if (engine::Animator *target = animator.Get())
        target->SetTrigger(triggerHide);
    const float duration = AnimationHelperStatic::GetAnimationDuration(animator.Get(), animationHideClipName);
    engine::ObjectRef<UiMapAttackBase> self(*this);
    engine::Tween wait = engine::TweenRunner::Main().DelayedCall(duration, [self] {
        if (self)
            self->Hide();
    });
    engine::TieTo(wait, GameObject());
}

void UiMapAttackBase::ShowAndTrigger(const std::string &trigger) {
    // Shown before the trigger is set, so that the animation starts on a visible marker.
    Show(true);
    if (engine::Animator *target = animator.Get())
        target->SetTrigger(trigger);
}

// Adds no fields of its own. The base link names UiMapAttackBase, the type by which the presenter
// looks up a spawned marker.
void UiMapAttackView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiMapAttackView>("UiMapAttackView").Base<UiMapAttackBase>();
}

void UiMapAttackHardView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiMapAttackHardView>("UiMapAttackHardView").Base<UiMapAttackBase>();
}

// Only the three parent objects are loaded from the template. The presenter fills in castleVisual,
// uiMapAttackView, uiStarsView and IsHard while the map is built and shown.
void UiMapCastleView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiMapCastleView;
    registry.Type<U>("UiMapCastleView")
        .Field("rootBgVisual", &U::rootBgVisual)
        .Field("rootCastleVisual", &U::rootCastleVisual)
        .Field("rootUi", &U::rootUi);
}

} // namespace game
