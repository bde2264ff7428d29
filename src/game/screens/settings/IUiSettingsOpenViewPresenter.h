#pragma once
// The top bar's button panel as other screens and services drive it: the
// shop gating shows the shop button and hears its presses, the no-ads offer
// shows, animates and hears the no-ads button. Slots in their fixed order.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace engine {
class Button;
}

namespace game {

class UiSettingsNoAds;

class IUiSettingsOpenViewPresenter {
public:
    virtual ~IUiSettingsOpenViewPresenter() = default;

    // Presses of an interactable button.
    virtual engine::Observable<engine::Unit> OnButtonNoAdPressed() const = 0;
    virtual engine::Observable<engine::Unit> OnButtonShopPressed() const = 0;
    virtual void ShowPanel() = 0;
    virtual void HidePanel() = 0;
    // On: the object shown, its button interactable (and, for no-ads, its "show" trigger).
    virtual void ShowNoAdsButton(bool value) = 0;
    virtual void ShowShopButton(bool value) = 0;
    // A copy of the no-ads button flies to it from the side, then it lands.
    virtual void AnimationNoAdShowFly() = 0;
    // The hide trigger, then the button off after its clip (scaled time).
    virtual void HideNoAdsButtonWithAnimation() = 0;
    virtual UiSettingsNoAds *NoAd() = 0;
    virtual engine::Button *ShopButton() = 0;
};

} // namespace game
