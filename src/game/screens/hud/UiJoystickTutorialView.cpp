/*
 * Registers the overlay's view type with its canvas-group base, and exposes its text and animator
 * references under the names of the members.
 */
#include "game/screens/hud/UiJoystickTutorialView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

void UiJoystickTutorialView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiJoystickTutorialView>("UiJoystickTutorialView")
        .Base<UiViewCanvasGroup>()
        .Field("text", &UiJoystickTutorialView::text)
        .Field("animator", &UiJoystickTutorialView::animator);
}

} // namespace game
