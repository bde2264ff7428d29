// The shipped main level under the program's own scopes: the SDK is on, the
// level's ad service is the SDK's, and the application's analytics router
// hears what the level sends.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/AnalyticsController.h"
#include "game/monetisation/VexoltAdController.h"

#include "engine/signals/SignalBus.h"

#include <algorithm>

namespace shipped_test {
namespace {

// Matches the whole recorded text, arguments included, but neither the position nor the number of
// the calls.
bool HasCall(const std::string &text) {
    const auto &calls = sdk::Vexolt::Offline().Calls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const sdk::VexoltCall &call) { return call.ToString() == text; });
}

TEST_F(ShippedLevel, TheShippedLevelRunsTheSdksAdServiceAndTheApplicationsRouter) {
    LoadGame();
    engine::Scope *level = nullptr;
    // The condition also stores the scope it finds, so level is set once the wait succeeds. The
    // bound turns a level that never appears into a failure instead of a hang.
    ASSERT_TRUE(RunUntil([&] { return (level = LevelScopeWith<game::VexoltAdController>()) != nullptr; }, 300));
    RunFrames(60);

    auto *config = appScope->TryResolve<game::GameConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->UseVexolt());
    auto *ads = level->TryResolve<game::IAdController>();
    // The cast gives null for a missing service as well as for one of another type, so this one
    // check also guards the uses of ads below.
    ASSERT_NE(dynamic_cast<game::VexoltAdController *>(ads), nullptr);
    EXPECT_EQ(ads->AdConfig().AdEventDelayTime(), 120.0f);
    EXPECT_EQ(ads->AdConfig().AdEventInactivityTime(), 90.0f);
    EXPECT_EQ(ads->AdConfig().DelayInterstitialShow(), 1.0f);
    EXPECT_EQ(ads->AdConfig().DelayRewardShow(), 1.0f);
    EXPECT_NE(dynamic_cast<game::AnalyticsController *>(appScope->TryResolve<game::IAnalyticsController>()), nullptr);

    auto *bus = level->TryResolve<engine::SignalBus>();
    ASSERT_NE(bus, nullptr);
    // Fired on the bus resolved from the level, while the router checked above was resolved from
    // the application's scope.
    bus->Fire(game::SignalAnalyticsCustomSend{"castle_improved", game::EventData{{"building_name", "Sawmill"}}});
    EXPECT_TRUE(HasCall("trackEvent(castle_improved, Sawmill)")) << "a level's event reaches the application's router";
    bus->Fire(game::SignalShowInterstitial{"ad_interstitial_attack"});
    // The request first waits the interstitial delay, 1 second by the check above, so frames must
    // pass before the SDK records the show.
    RunFrames(70);
    EXPECT_TRUE(HasCall("showInterstitial(ad_interstitial_attack, 0)"));
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
