#pragma once
// Null-safe switches the offer and settings screens apply to the parts of
// their templates: any part a template leaves out is simply skipped.

#include "engine/scene/ActiveSwitch.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class Text;
} // namespace engine

namespace game {

class ButtonSmart;

namespace screen_parts {

using engine::SetActive;
void SetText(engine::Text *text, const std::string &value);
void SetTrigger(engine::Animator *animator, const std::string &trigger);
// The smart button's own button takes presses or not.
void SetInteractable(ButtonSmart *button, bool value);
bool IsInteractable(ButtonSmart *button);
// Runs `action` after the clip's length (scaled time, dying with `owner`),
// at once when the animator has no such clip.
void AfterClip(engine::Animator *animator, const std::string &clip, engine::SceneObject &owner,
               std::function<void()> action);

} // namespace screen_parts
} // namespace game
