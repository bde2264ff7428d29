#pragma once
// Placeholder: the view of a screen. The screens subsystem replaces it.
// The experience panel above a ballista: three alternative parts, the two
// sliders and their texts, and the hide animation.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class SceneObject;
class Slider;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class UiBallistaLevelView : public UiView {
public:
    // Needs UiView registered first.
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Animator> animator;
    engine::ObjectRef<engine::SceneObject> progressBarXpRoot;
    engine::ObjectRef<engine::SceneObject> progressBarXpNextLevelRoot;
    engine::ObjectRef<engine::SceneObject> progressBarMaxLevel;
    engine::ObjectRef<engine::Slider> sliderXp;
    engine::ObjectRef<engine::Slider> sliderAddXp;
    engine::ObjectRef<engine::Text> textProgressXp;
    engine::ObjectRef<engine::Text> textLevelXp;
    engine::ObjectRef<engine::Text> textNextLevelXp;
    engine::ObjectRef<engine::Text> textMaxLevelXp;
    std::string triggerHide = "hide";
    std::string clipNameHide = "UiItemHide";
};

} // namespace game
