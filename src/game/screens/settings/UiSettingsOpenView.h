#pragma once
// The top bar's button panel: the settings gear, the shop button and the
// no-ads button, with the copy of the no-ads button that flies in.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class UiSettingsNoAds;

class UiSettingsOpenView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Set in the template.
    engine::ObjectRef<engine::Button> buttonSettings;
    engine::ObjectRef<engine::Button> buttonShop;
    engine::ObjectRef<engine::Image> imageButtonShop; // hidden during the no-ads fly-in
    engine::ObjectRef<UiSettingsNoAds> buttonNoAd;
    engine::ObjectRef<engine::Button> buttonTickets; // switched off at start-up
    engine::ObjectRef<engine::Text> textTicketsCount;
    engine::ObjectRef<engine::Transform> noAdsButtonPrototype;
    engine::ObjectRef<engine::Transform> noAdsButtonPrototypeStartPosition;
    float noAdsButtonDurationFly = 1.0f; // not used: the fly-in always lasts 1 s
    engine::ObjectRef<engine::Animator> animatorNoAd;
    std::string triggerShowNoAds = "showAccent";
    std::string triggerHideNoAds = "hide";
    std::string hideNoAdsAnimationClipName = "Arrive";
    engine::ObjectRef<engine::SceneObject> fxNoAdEnable;
    engine::ObjectRef<engine::Animator> animatorShop;
    std::string triggerShowShop = "show";
    std::string triggerHideShop = "hide";             // not used
    std::string hideShopAnimationClipName = "Arrive"; // not used
};

} // namespace game
