/*
 * Wraps calls on optional screen parts in null checks, so presenters can pass whatever a view
 * reference yields. The button helpers check two levels, the smart button and the engine button it
 * refers to.
 */
#include "game/screens/offers/ScreenParts.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/screens/common/ButtonSmart.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ActiveSwitch.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game::screen_parts {

void SetText(engine::Text *text, const std::string &value) {
    if (text != nullptr)
        text->SetText(value);
}

void SetTrigger(engine::Animator *animator, const std::string &trigger) {
    if (animator != nullptr)
        animator->SetTrigger(trigger);
}

void SetInteractable(ButtonSmart *button, bool value) {
    if (button != nullptr && button->Button.Get() != nullptr)
        button->Button->interactable = value;
}

// A missing button reads as not interactable, the same answer as a disabled one.
bool IsInteractable(ButtonSmart *button) {
    return button != nullptr && button->Button.Get() != nullptr && button->Button->interactable;
}

void AfterClip(engine::Animator *animator, const std::string &clip, engine::SceneObject &owner,
               std::function<void()> action) {
    const float length = AnimationHelperStatic::GetAnimationDuration(animator, clip);
    // Here the action runs inside this call, so a caller must be ready for it before AfterClip
    // returns.
    if (length <= 0.0f) {
        action();
        return;
    }
    engine::Tween delay = UiViewExtensions::Runner().DelayedCall(length, std::move(action));
    engine::TieTo(delay, owner);
}

} // namespace game::screen_parts
