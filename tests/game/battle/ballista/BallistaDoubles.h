#pragma once
// Doubles of the ballista's neighbours: the ad service.

#include "game/config/tables/AdConfig.h"
#include "game/monetisation/IAdController.h"

#include <functional>
#include <string>
#include <vector>

namespace ballista_test {

// Answers availability from `canReward` and records each placement asked.
class FakeAds final : public game::IAdController {
public:
    bool canReward = false;
    mutable std::vector<std::string> asked;

    engine::Observable<std::string> OnShowInterstitial() const override { return {}; }
    engine::Observable<std::string> OnShowReward() const override { return {}; }
    bool ShowInterstitial(const std::string &, std::function<void()>) override { return false; }
    bool IsRewardedAvailable(const std::string &) const override { return canReward; }
    void ShowRewarded(const std::string &, std::function<void(bool)>, bool) override {}
    const game::AdConfig &AdConfig() const override { return _config; }
    bool CanActivateReward(const std::string &place) const override {
        asked.push_back(place);
        return canReward;
    }

private:
    game::AdConfig _config;
};

} // namespace ballista_test
