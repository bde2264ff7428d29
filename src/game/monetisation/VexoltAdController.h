#pragma once
// The only path from the game to the SDK's ads. Interstitials asked on the
// bus wait their delay; a held ticket replaces a rewarded ad asked on the
// bus; and when no ad has closed for a while the service asks for an
// interstitial of its own. Every timer counts scaled time on the level
// scope's scheduler, so the service starts afresh with each level.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/monetisation/IAdController.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
} // namespace engine

namespace game {

class ICurrencyController;
class INetworkReachability;
struct SignalShowRewarded;

class VexoltAdController final : public IAdController, public engine::IInitializable, public engine::IDisposable {
public:
    // Without an ads settings asset the defaults apply.
    VexoltAdController(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                       const ::game::AdConfig *adConfig, INetworkReachability &network, engine::Scheduler &scheduler);
    ~VexoltAdController() override;

    // --- IAdController ---
    engine::Observable<std::string> OnShowInterstitial() const override { return _onShowInterstitial.AsObservable(); }
    engine::Observable<std::string> OnShowReward() const override { return _onShowReward.AsObservable(); }
    bool ShowInterstitial(const std::string &place, std::function<void()> onCloseCallback = {}) override;
    bool IsRewardedAvailable(const std::string &place) const override;
    void ShowRewarded(const std::string &place, std::function<void(bool)> onCloseCallback,
                      bool skipDelay = false) override;
    const ::game::AdConfig &AdConfig() const override { return _adConfig; }
    bool CanActivateReward(const std::string &place) const override;

    // The device reports a network of any kind.
    bool HasInternet() const;

    // Subscribes to the ad signals and starts the event-delay timer.
    void Initialize() override;
    // Drops pending requests and timers; an SDK close that comes later runs nothing.
    void Dispose() override;

    // Restarts the timer after which the service asks for its own interstitial.
    void UpdateEventDelayTimer();

private:
    void OnShowInterstitialSignal(const std::string &place);
    void OnShowRewardedSignal(const SignalShowRewarded &signal);
    // Adds a valid reward, else logs it.
    void GrantReward(const std::string &place, const CurrencyAmountPtr &reward);
    void CallSdkRewarded(const std::string &place, std::function<void(bool)> onCloseCallback);
    void Delay(float seconds, std::function<void()> callback);
    // Runs `callback` only while this service is alive and not disposed.
    std::function<void()> WhileAlive(std::function<void()> callback) const;

    engine::SignalBus &_signalBus;
    ICurrencyController &_currencyController;
    const ::game::AdConfig &_adConfig;
    INetworkReachability &_network;
    engine::Scheduler &_scheduler;
    engine::Subject<std::string> _onShowInterstitial;
    engine::Subject<std::string> _onShowReward;
    engine::CompositeDisposable _disposable;
    std::vector<engine::CallHandle> _delays; // bus requests and rewarded shows still waiting
    engine::CallHandle _eventDelayTimer;
    bool _hasActiveReward = false;
    // Dropped at dispose: SDK callbacks hold it weakly.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
