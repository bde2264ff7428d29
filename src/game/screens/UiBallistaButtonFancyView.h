#pragma once
// The ballista promo button: a body that slides in from the right and out
// to the left, a free-shot button and a bar of the time left.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <functional>

namespace engine {
class Button;
class RectTransform;
class Slider;
class TypeRegistry;
} // namespace engine

namespace game {

class UiBallistaButtonFancyView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::RectTransform> body; // slides
    engine::ObjectRef<engine::Button> buttonActivate;
    engine::ObjectRef<engine::Slider> sliderLeftTime;
    bool isShow = false; // slid in

    // Slid in, whatever the object's own flag.
    bool IsShow() const { return isShow; }
    // In from the right with a back-out easing, out to the left with a back-in one.
    void ShowExpandAnimation(std::function<void()> complete);
    void ShowCollapseAnimation(std::function<void()> complete);
};

} // namespace game
