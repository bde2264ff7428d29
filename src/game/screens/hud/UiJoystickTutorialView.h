#pragma once
// The overlay that tells the player to drag the joystick: a hand over a
// ring with the help text.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

namespace game {

class UiJoystickTutorialView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> text;
    engine::ObjectRef<engine::Animator> animator;
};

} // namespace game
