/*
 * Declares the widget references of the shop, together with the trigger and clip names played on
 * them. A trigger starts an animation, while the matching clip name is only used to look up how
 * long to wait for it, so both must describe the same animation or the next step comes too early
 * or too late. UiShopView ties together one no-ads card and one collection of ticket packs.
 */
#pragma once
// The shop: the no-ads offer card (or, once bought, the purchased block)
// over a row of ticket packs.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class ButtonSmart;
class UiHelper;

class UiShopItemNoAds : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textDiscount;
    engine::ObjectRef<engine::Text> textTickedCount;
    engine::ObjectRef<engine::Text> textPriceFull;
    engine::ObjectRef<engine::Text> textPriceReal;
    engine::ObjectRef<ButtonSmart> buttonBuy;
    engine::ObjectRef<engine::SceneObject> rootDiscount;
    // Takes the place of the price while the store returns an empty price string.
    engine::ObjectRef<engine::SceneObject> rootLoader;
    engine::ObjectRef<engine::SceneObject> rootSaleBg;
    engine::ObjectRef<engine::Animator> animator;
    // Brings the card back after a failed purchase.
    std::string triggerShow = "show";
    std::string triggerHide = "hide";
    std::string triggerPurchase = "purchase";
    // Its length decides when the card is switched off and the purchased block takes over.
    std::string animationHideClipName = "UiNoAdsHideAccent";
    std::string animationShowClipName = "UiNoAdsShow"; // not used
    // Measured after triggerPurchase is set; the hide step starts once this length has passed.
    std::string animationPurchaseClipName = "UiNoAdsShow";
    engine::ObjectRef<engine::Animator> animatorSaleMark;
    std::string triggerShowTimerSaleMark = "show";

    // The discount mark on, with its show trigger.
    void ShowSaleMarkWithAnimation();
};

class UiShopItemTicketView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<ButtonSmart> buttonBuy;
    engine::ObjectRef<engine::Text> textCount;
    engine::ObjectRef<engine::Text> textPrice;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::SceneObject> rootLoader;
    engine::ObjectRef<engine::Animator> animator;
    std::string triggerPurchase = "purchase";
    std::string animationPurchaseClipName = "UiShopItemPurchase";
    // Set in code.
    std::string ProductId;
    // The ticket count from the pack's config row, the same number that textCount shows formatted.
    int32_t Amount = 0;
};

class CollectionShopItemTicket : public UiCollection<UiShopItemTicketView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiShopView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::SceneObject> rootPurchasedNoAds; // once the no-ads purchase is owned
    engine::ObjectRef<UiShopItemNoAds> uiShopItemNoAds;
    engine::ObjectRef<CollectionShopItemTicket> collectionShopItemTicket;
    engine::ObjectRef<engine::Animator> animatorNoAds;
    std::string triggerShowNoAds = "show";
    // Its length is the delay before the discount mark appears on the card.
    std::string showNoAdsAnimationClipName = "UiShopItemShow";
    engine::ObjectRef<UiHelper> fxNoAdsUiHelper;
};

} // namespace game
