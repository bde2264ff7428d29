#pragma once
// The top bar's no-ads button: its icon, the discount countdown with its
// timer block and the red sale mark, each shown and hidden with an animation.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class UiSettingsNoAds : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Set in the template.
    engine::ObjectRef<engine::Button> button;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::SceneObject> rootTimer;
    engine::ObjectRef<engine::SceneObject> rootSaleMark;
    engine::ObjectRef<engine::SceneObject> rootSale;
    engine::ObjectRef<engine::Text> textDiscountCountdown; // written by the no-ads offer
    engine::ObjectRef<engine::Animator> animatorSaleMark;
    engine::ObjectRef<engine::Animator> animatorTimer;
    std::string triggerShow = "show";
    std::string triggerHide = "hide";
    std::string animationClipNameShow = "Arrive"; // not used
    std::string animationNameClipNameHide = "Arrive";

    // True switches the timer and the sale mark on with their show trigger;
    // false plays their hide trigger and switches each off after its own
    // clip (unscaled time, dying with the widget).
    virtual void ShowTimerAndSaleMarkWithAnimation(bool value);

private:
    void HideAfterClip(engine::Animator *animator, engine::SceneObject *root);
};

} // namespace game
