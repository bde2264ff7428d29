#pragma once
// The ad service over the offline SDK and a hand-ticked clock: frames of
// 1/60 s drive the scheduler and close the SDK's ads, a ticket-holding
// currency double records what is granted, and the log is captured.

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/VexoltAdController.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ads_test {

class TicketWallet final : public currency_test::RecordingCurrencyController {
public:
    int tickets = 0;
    int ticketsSpent = 0;
    bool HasTickets() const override { return tickets > 0; }
    void SpendTicketReward() override {
        --tickets;
        ++ticketsSpent;
    }
};

class Network final : public game::INetworkReachability {
public:
    bool isReachable = true;
    bool IsReachable() const override { return isReachable; }
};

// One SDK call with the game time it was made at.
struct TimedCall {
    std::string text; // "showInterstitial(place, 0)"
    double at;
};

class AdsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        bus.Declare<game::SignalShowInterstitial>();
        bus.Declare<game::SignalShowRewarded>();
        gold.SetIdentity("Game/Currency/Gold", "Gold");
        sdkSettings.initFrames = 0;
    }
    void TearDown() override {
        if (ads)
            ads->Dispose();
        sdk::Vexolt::Reset({});
    }

    // Starts the SDK with `sdkSettings` and the service with `adConfig`.
    void Start() {
        sdk::Vexolt::Reset(sdkSettings);
        sdk::Vexolt::init({"test-key"});
        ads.emplace(bus, wallet, &adConfig, network, scheduler);
        ads->Initialize();
        bus.GetStream<game::SignalShowInterstitial>()
            .Subscribe([this](const game::SignalShowInterstitial &signal) {
                requests.push_back({signal.Place, time.TimeSinceStart()});
            })
            .AddTo(taps);
    }

    void Frame() {
        now += kFrame;
        time.BeginFrame(now);
        scheduler.RunUpdate();
        sdk::Vexolt::Offline().OnFrame();
        CollectSdkCalls();
        scheduler.RunLateUpdate();
    }
    void Seconds(double seconds) {
        for (int frame = static_cast<int>(seconds / kFrame + 0.5); frame > 0; --frame)
            Frame();
    }
    // Frames until the game clock reaches `seconds`.
    void Until(double seconds) {
        while (time.TimeSinceStart() + kFrame / 2 < seconds)
            Frame();
    }

    // The SDK's ad calls so far, with their game time.
    const std::vector<TimedCall> &AdCalls() {
        CollectSdkCalls();
        return adCalls;
    }
    std::vector<std::string> AdCallTexts() {
        std::vector<std::string> texts;
        for (const TimedCall &call : AdCalls())
            texts.push_back(call.text);
        return texts;
    }
    // Lines that begin with `prefix`, in order.
    std::vector<std::string> LogLines(const std::string &prefix) const {
        std::vector<std::string> lines;
        for (const engine::LogLine &line : log.Lines()) {
            if (line.text.rfind(prefix, 0) == 0)
                lines.push_back(line.text);
        }
        return lines;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const engine::LogLine &line : log.Lines()) {
            if (line.level == engine::LogLevel::Error)
                lines.push_back(line.text);
        }
        return lines;
    }
    game::CurrencyAmountPtr Gold(int32_t amount) { return std::make_shared<game::CurrencyAmount>(&gold, amount); }

    engine::LogCapture log;
    engine::Time time;
    engine::Scheduler scheduler{time, "Level"};
    engine::SignalBus bus;
    TicketWallet wallet;
    Network network;
    game::AdConfig adConfig;
    game::CurrencyData gold;
    sdk::OfflineSettings sdkSettings;
    std::optional<game::VexoltAdController> ads;
    std::vector<TimedCall> requests; // SignalShowInterstitial as fired, with game time
    engine::CompositeDisposable taps;

private:
    void CollectSdkCalls() {
        const auto &calls = sdk::Vexolt::Offline().Calls();
        for (; seen < calls.size(); ++seen) {
            if (calls[seen].name == "showInterstitial" || calls[seen].name == "showRewarded")
                adCalls.push_back({calls[seen].ToString(), time.TimeSinceStart()});
        }
    }

    double now = 0.0;
    size_t seen = 0;
    std::vector<TimedCall> adCalls;
};

} // namespace ads_test
