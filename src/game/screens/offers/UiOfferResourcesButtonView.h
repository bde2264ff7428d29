#pragma once
// The top bar's rewarded offer button: the offered currency and amount, the
// bar of the time left and the animator of its show, hide and press.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Slider;
} // namespace engine

namespace game {

class UiCurrencyView;

class UiOfferResourcesButtonView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // The bar's value, also drawn by the ring around the reward when the
    // template has one.
    void ShowTimeLeft(float value);

    engine::ObjectRef<engine::SceneObject> root;
    engine::ObjectRef<UiCurrencyView> currencyView;
    engine::ObjectRef<engine::Button> buttonPressImage; // the image's button takes the taps
    engine::ObjectRef<engine::Slider> slider;           // time left, 1 full
    engine::ObjectRef<engine::Image> ring;              // radial fill following the bar
    engine::ObjectRef<engine::Animator> animator;
    std::string animationButtonPressName;
    std::string animationButtonHideShowName = "UiOfferResourcesButtonArrive";
    std::string triggerButtonPress;
    std::string triggerButtonHide = "hide";
    std::string triggerButtonShow = "show";
    engine::ObjectRef<engine::SceneObject> fxRoot;
};

} // namespace game
