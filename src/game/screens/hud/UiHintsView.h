#pragma once
// The screen of transient messages: the caption hint, the building-upgraded
// ribbon, the purchased-item message and a reward effect. Each hint is a
// direct child of `Root`.

#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class UiHintSimpleNotificationView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textCaption;
};

class UiHintUpgradeBuildingView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::Animator> animator; // a clip named "...UpgradeIndicator..." sets the stay
};

class UiPurchasedShopItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Text> textItem;
    engine::ObjectRef<engine::Animator> animator;
    std::string animationClipName; // the clip that sets the stay
};

class UiHintsView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Transform> Root;
    engine::ObjectRef<engine::Image> ImageHintBackground; // kept off
    engine::ObjectRef<engine::SceneObject> rewardFx;      // the reward effect's template, kept off
    engine::ObjectRef<UiHintSimpleNotificationView> hintSimpleNotificationView;
    engine::ObjectRef<UiHintUpgradeBuildingView> hintUpgradeBuildingView;
    engine::ObjectRef<UiPurchasedShopItemView> hintPurchasedShopItemView;
};

} // namespace game
