/*
 * Turns ad requests, from the bus or from direct calls, into SDK calls and passes the results
 * back. Bus interstitials and rewarded shows go through Delay, while a direct ShowInterstitial
 * reaches the SDK at once. A closing ad restarts the event-delay timer, which fires the same
 * interstitial signal this service listens to. Timers are ended by cancelling their handles, SDK
 * callbacks by letting the _alive token expire.
 */
#include "game/monetisation/VexoltAdController.h"

#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/AdPlacement.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

constexpr const char *kOwner = "VexoltAdController";

// The static object outlives every controller, so the reference kept in _adConfig stays valid when
// no asset is given.
const AdConfig &OrDefaults(const AdConfig *adConfig) {
    static const AdConfig defaults;
    return adConfig != nullptr ? *adConfig : defaults;
}

bool IsValidReward(const CurrencyAmountPtr &reward) {
    return reward != nullptr && reward->IsValid();
}

} // namespace

VexoltAdController::VexoltAdController(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                                       const ::game::AdConfig *adConfig, INetworkReachability &network,
                                       engine::Scheduler &scheduler)
    : _signalBus(signalBus), _currencyController(currencyController), _adConfig(OrDefaults(adConfig)),
      _network(network), _scheduler(scheduler) {}

VexoltAdController::~VexoltAdController() {
    Dispose();
}

void VexoltAdController::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalShowInterstitial>().Subscribe(
        [this](const SignalShowInterstitial &signal) { OnShowInterstitialSignal(signal.Place); }));
    _disposable.Add(_signalBus.GetStream<SignalShowRewarded>().Subscribe(
        [this](const SignalShowRewarded &signal) { OnShowRewardedSignal(signal); }));
    // Started here as well, so a level in which no ad has closed yet still gets its timed
    // interstitial.
    UpdateEventDelayTimer();
}

void VexoltAdController::Dispose() {
    // An SDK callback cannot be cancelled from here as a timer can; WhileAlive and CallSdkRewarded
    // test this token instead and return once it has expired.
    _alive.reset();
    _disposable.Dispose();
    for (engine::CallHandle &delay : _delays)
        delay.Cancel();
    _delays.clear();
    _eventDelayTimer.Cancel();
}

// --- Interstitials ---

void VexoltAdController::OnShowInterstitialSignal(const std::string &place) {
    // Each request its own timer: requests in a row all reach the SDK.
    Delay(_adConfig.DelayInterstitialShow(), [this, place] { ShowInterstitial(place); });
}

bool VexoltAdController::ShowInterstitial(const std::string &place, std::function<void()> onCloseCallback) {
    // Observers hear of the request before the SDK is asked, so the event does not prove that an
    // ad was shown.
    _onShowInterstitial.OnNext(place);
    engine::Log::Info("", "ShowInterstitial place = <color=orange>" + place + "</color>");
    // The timer restarts before the caller's callback runs, and it does so even when that callback
    // is empty.
    auto onClose = WhileAlive([this, onCloseCallback = std::move(onCloseCallback)] {
        UpdateEventDelayTimer();
        if (onCloseCallback)
            onCloseCallback();
    });
    return sdk::Vexolt::showInterstitial(place, std::move(onClose), 0);
}

// --- Rewarded ---

bool VexoltAdController::IsRewardedAvailable(const std::string &place) const {
    return sdk::Vexolt::isRewardedAvailable(place);
}

bool VexoltAdController::HasInternet() const {
    return _network.IsReachable();
}

bool VexoltAdController::CanActivateReward(const std::string &place) const {
    return HasInternet() && sdk::Vexolt::isRewardedAvailable(place);
}

// Allows one rewarded show at a time. The flag is raised before the delay starts, so a second
// request made during the wait or the ad is refused with false at once.
void VexoltAdController::ShowRewarded(const std::string &place, std::function<void(bool)> onCloseCallback,
                                      bool skipDelay) {
    if (_hasActiveReward) {
        // A refused request also pushes back the next timed interstitial.
        UpdateEventDelayTimer();
        if (onCloseCallback)
            onCloseCallback(false);
        return;
    }
    _hasActiveReward = true;
    const float delay = skipDelay ? 0.0f : _adConfig.DelayRewardShow();
    // The lambda is mutable so that the captured callback can be moved out; in a const one the
    // move would quietly copy.
    Delay(delay, [this, place, onCloseCallback = std::move(onCloseCallback)]() mutable {
        CallSdkRewarded(place, std::move(onCloseCallback));
    });
}

void VexoltAdController::CallSdkRewarded(const std::string &place, std::function<void(bool)> onCloseCallback) {
    _onShowReward.OnNext(place);
    engine::Log::Info("", "ShowRewarded place = <color=orange>" + place + "</color>");
    // The callback holds a weak copy of the token and tests it before touching any member, since
    // the SDK may close the ad after this object is gone.
    std::weak_ptr<bool> alive = _alive;
    sdk::Vexolt::showRewarded(place, [this, alive, onCloseCallback = std::move(onCloseCallback)](bool result) {
        if (alive.expired())
            return;
        UpdateEventDelayTimer();
        // Cleared before the callback runs, so the callback can itself ask for another rewarded ad
        // without being refused.
        _hasActiveReward = false;
        if (onCloseCallback)
            onCloseCallback(result);
    });
}

void VexoltAdController::OnShowRewardedSignal(const SignalShowRewarded &signal) {
    // Tested first, so an empty reward costs neither a ticket nor an ad.
    if (!IsValidReward(signal.Reward)) {
        // GrantReward adds nothing for an invalid reward; it is called here for its error log.
        GrantReward(signal.Place, signal.Reward);
        return;
    }
    // A ticket grants the reward directly, with no delay, no SDK call and no OnShowReward event.
    if (_currencyController.HasTickets()) {
        _currencyController.SpendTicketReward();
        GrantReward(signal.Place, signal.Reward);
        return;
    }
    // With no ticket and no ad ready the request ends here, and no reward is given.
    if (!sdk::Vexolt::isRewardedAvailable(signal.Place))
        return;
    ShowRewarded(signal.Place, [this, place = signal.Place, reward = signal.Reward](bool result) {
        UpdateEventDelayTimer();
        // A false result, from the SDK or from a refusal because another show is active, grants
        // nothing.
        if (result)
            GrantReward(place, reward);
    });
}

void VexoltAdController::GrantReward(const std::string &place, const CurrencyAmountPtr &reward) {
    if (!IsValidReward(reward)) {
        engine::Log::Error(kOwner, "ShowRewarded error reward not valid place : " + place);
        return;
    }
    _currencyController.AddCurrency(reward, true, false, false);
}

// --- Timers ---

void VexoltAdController::UpdateEventDelayTimer() {
    // Cancelling first keeps a single countdown running, so each restart begins the full time
    // again.
    _eventDelayTimer.Cancel();
    // Not restarted when it fires: only a closing ad starts it again.
    _eventDelayTimer = _scheduler.Delay(_adConfig.AdEventDelayTime(), engine::TimeKind::Scaled, [this] {
        // Sent through the bus, the request comes back to OnShowInterstitialSignal and waits that
        // delay too: with 60 seconds here and 2 there, the SDK is asked after 62.
        _signalBus.Fire(SignalShowInterstitial{AdPlacement::AdInterstitialEventDelay});
    });
}

void VexoltAdController::Delay(float seconds, std::function<void()> callback) {
    // Finished handles are dropped on each new request, so the list does not grow through a long
    // level.
    std::erase_if(_delays, [](const engine::CallHandle &delay) { return !delay.IsActive(); });
    _delays.push_back(_scheduler.Delay(seconds, engine::TimeKind::Scaled, std::move(callback)));
}

// The token is tested when the wrapper is called, not when it is made, so a callback handed out
// before Dispose does nothing after it.
std::function<void()> VexoltAdController::WhileAlive(std::function<void()> callback) const {
    return [alive = std::weak_ptr<bool>(_alive), callback = std::move(callback)] {
        if (!alive.expired())
            callback();
    };
}

} // namespace game
