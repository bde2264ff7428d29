/*
 * Stands in for the services around the ballista, so that a test steers the code under test
 * through plain public fields and reads back what was called. Flags set by the test are returned
 * as they are, counters and lists grow with the calls, and the two subjects let the test announce
 * the start and the end of an attack. The remaining methods do nothing or return an empty value.
 */
#pragma once
// Doubles of the ballista's neighbours: the ad service, the ballista
// system, the ticket balance and the camera.

#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/save/DateTime.h"
#include "game/monetisation/IAdController.h"

#include "engine/reactive/Subject.h"

#include <functional>
#include <string>
#include <vector>

namespace ballista_test {

// Answers availability from `canReward` and records each placement asked.
class FakeAds final : public game::IAdController {
public:
    bool canReward = false;
    // Mutable because CanActivateReward is const and still has to record.
    mutable std::vector<std::string> asked;
    bool recordsAsked = true; // off where allocations are counted

    engine::Observable<std::string> OnShowInterstitial() const override { return {}; }
    engine::Observable<std::string> OnShowReward() const override { return {}; }
    bool ShowInterstitial(const std::string &, std::function<void()>) override { return false; }
    // Gives the same answer as CanActivateReward but leaves no record, so `asked` holds the
    // questions put through that method alone.
    bool IsRewardedAvailable(const std::string &) const override { return canReward; }
    void ShowRewarded(const std::string &, std::function<void(bool)>, bool) override {}
    const game::AdConfig &AdConfig() const override { return _config; }
    bool CanActivateReward(const std::string &place) const override {
        if (recordsAsked)
            asked.push_back(place);
        return canReward;
    }

private:
    game::AdConfig _config;
};

// Answers the cooldown from its fields and counts the offer views.
class FakeBallistaSystem final : public game::IBallistaAddedReactiveSystem {
public:
    bool isFree = false;
    int64_t left = 75 * game::DateTime::kTicksPerSecond;
    int shows = 0;
    engine::Subject<engine::Unit> attackStart;
    engine::Subject<engine::Unit> attackComplete;

    bool IsInAttackProcess() const override { return false; }
    engine::Observable<engine::Unit> OnAttackStart() const override { return attackStart.AsObservable(); }
    engine::Observable<game::GameEntity *> OnBallistaActivateOnMap() const override { return {}; }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return attackComplete.AsObservable(); }
    // The two answers are independent: with isFree set, leftTicks still reports `left`, 75 s by
    // default.
    bool CheckCooldown(game::GameEntity &, int64_t &leftTicks) const override {
        leftTicks = left;
        return isFree;
    }
    void ActivateAnyBallista() override {}
    // Counts each call without any limit of its own, so a count of 1 after several frames proves
    // that the caller held back.
    void CheckShowSendCustomCtr(game::GameEntity &) override { ++shows; }
};

// Holds a ticket when told.
class TicketCurrency final : public currency_test::RecordingCurrencyController {
public:
    bool hasTickets = false;
    bool HasTickets() const override { return hasTickets; }
};

// Has no main camera and maps each position to zero, for tests where the place on the screen does
// not matter.
class NullCamera final : public game::ICameraProvider {
public:
    engine::Camera *MainCamera() const override { return nullptr; }
    void SetMainCamera(engine::Camera *) override {}
    glm::vec2 GetScreenPosition(const glm::vec3 &) const override { return {}; }
    glm::vec3 GetWorldPosition(const glm::vec2 &) const override { return {}; }
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &) override { return {}; }
};

} // namespace ballista_test
