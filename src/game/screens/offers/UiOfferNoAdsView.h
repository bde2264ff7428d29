#pragma once
// The no-ads offer popup: title, ticket bonus, discount mark, countdown of
// the discount window, the real price and the crossed-out full price, and
// the buy button.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class ButtonSmart;

class UiOfferNoAdsView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textTitle;
    engine::ObjectRef<engine::Text> textDiscount;
    engine::ObjectRef<engine::Text> textTickedCount;
    engine::ObjectRef<engine::Text> textTimer;
    engine::ObjectRef<engine::Text> textPriceFull;
    engine::ObjectRef<engine::Text> textPriceReal;
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<ButtonSmart> buttonBuy;
    engine::ObjectRef<engine::SceneObject> rootTimer;
    engine::ObjectRef<engine::SceneObject> rootDiscount;
    engine::ObjectRef<engine::SceneObject> rootSaleBg;
    engine::ObjectRef<engine::SceneObject> rootLoader;       // while no price is known
    engine::ObjectRef<engine::SceneObject> rootSpecialOffer; // not used by the code
    engine::ObjectRef<engine::Animator> animator;
    std::string triggerShow = "show";
    std::string triggerHide = "offerHideAccent";
    std::string animationShowClipName = "UiNoAdsShow";
    std::string animationHideClipName = "UiNoAdsHideAccent";
    engine::ObjectRef<engine::Animator> animatorSaleMark;
    engine::ObjectRef<engine::Animator> animatorTimer;
    std::string triggerShowTimerSaleMark = "show";

    // The timer block and the discount mark on, with their show trigger.
    void ShowTimerAndSaleMarkWithAnimation();
};

} // namespace game
