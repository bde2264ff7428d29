#pragma once
// An ad service double for the screens: rewarded ads ready or not as the
// test says, each show recorded with its close callback held for the test
// to call.

#include "game/config/tables/AdConfig.h"
#include "game/monetisation/IAdController.h"

#include "engine/reactive/Subject.h"

#include <functional>
#include <string>
#include <vector>

namespace monetisation_test {

class FakeAds final : public game::IAdController {
public:
    bool available = true;
    std::vector<std::string> rewarded;
    std::function<void(bool)> pending;
    engine::Subject<std::string> interstitials, rewards;
    engine::Observable<std::string> OnShowInterstitial() const override { return interstitials.AsObservable(); }
    engine::Observable<std::string> OnShowReward() const override { return rewards.AsObservable(); }
    bool ShowInterstitial(const std::string &, std::function<void()>) override { return true; }
    bool IsRewardedAvailable(const std::string &) const override { return available; }
    void ShowRewarded(const std::string &place, std::function<void(bool)> close, bool) override {
        rewarded.push_back(place);
        pending = std::move(close);
    }
    const game::AdConfig &AdConfig() const override { return config; }
    bool CanActivateReward(const std::string &) const override { return available; }
    game::AdConfig config;
};

} // namespace monetisation_test
