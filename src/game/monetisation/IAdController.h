#pragma once
// The ad service as screens and systems see it: interstitials at once,
// rewarded availability per placement and rewarded shows with their result.
// Slots in their fixed order.

#include "engine/reactive/Observable.h"

#include <functional>
#include <string>

namespace game {

class AdConfig;

class IAdController {
public:
    virtual ~IAdController() = default;

    // The placement of every interstitial asked of the SDK.
    virtual engine::Observable<std::string> OnShowInterstitial() const = 0;
    // The placement of every rewarded ad asked of the SDK.
    virtual engine::Observable<std::string> OnShowReward() const = 0;
    // Asks the SDK now and returns its answer; `onCloseCallback` (may be
    // empty) runs when the interstitial closes.
    virtual bool ShowInterstitial(const std::string &place, std::function<void()> onCloseCallback = {}) = 0;
    // The SDK's answer, unchanged.
    virtual bool IsRewardedAvailable(const std::string &place) const = 0;
    // `onCloseCallback` gets whether the ad was watched to the end; a show
    // while another is in progress gets false at once.
    virtual void ShowRewarded(const std::string &place, std::function<void(bool)> onCloseCallback,
                              bool skipDelay = false) = 0;
    virtual const ::game::AdConfig &AdConfig() const = 0;
    // A network of any kind and a rewarded ad for the placement.
    virtual bool CanActivateReward(const std::string &place) const = 0;
};

} // namespace game
