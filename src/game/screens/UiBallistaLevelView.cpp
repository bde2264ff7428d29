/*
 * Registers UiBallistaLevelView with the engine's type registry on top of its UiView base, binding
 * its members to string names.
 */
#include "game/screens/UiBallistaLevelView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void UiBallistaLevelView::RegisterType(engine::TypeRegistry &registry) {
    using L = UiBallistaLevelView;
    // The string names are separate from the C++ identifiers, so a renamed member keeps its
    // registered name until the string changes too. A new member needs its own Field call to join
    // them.
    registry.Type<L>("UiBallistaLevelView")
        .Base<UiView>()
        .Field("animator", &L::animator)
        .Field("progressBarXpRoot", &L::progressBarXpRoot)
        .Field("progressBarXpNextLevelRoot", &L::progressBarXpNextLevelRoot)
        .Field("progressBarMaxLevel", &L::progressBarMaxLevel)
        .Field("sliderXp", &L::sliderXp)
        .Field("sliderAddXp", &L::sliderAddXp)
        .Field("textProgressXp", &L::textProgressXp)
        .Field("textLevelXp", &L::textLevelXp)
        .Field("textNextLevelXp", &L::textNextLevelXp)
        .Field("textMaxLevelXp", &L::textMaxLevelXp)
        .Field("triggerHide", &L::triggerHide)
        .Field("clipNameHide", &L::clipNameHide);
}

} // namespace game
