#pragma once
// Placeholder: the top-bar buttons as the shop gating and the no-ads offer
// use them. The screens subsystem replaces it.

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

    virtual engine::Observable<engine::Unit> OnButtonNoAdPressed() const = 0;
    virtual engine::Observable<engine::Unit> OnButtonShopPressed() const = 0;
    virtual void ShowNoAdsButton(bool value) = 0;
    virtual void ShowShopButton(bool value) = 0;
    virtual void AnimationNoAdShowFly() = 0;
    virtual UiSettingsNoAds *NoAd() = 0;
    virtual engine::Button *ShopButton() = 0;
};

} // namespace game
