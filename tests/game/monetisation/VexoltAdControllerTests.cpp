/*
 * Checks how the ad service turns requests into SDK calls and what it hands back to the caller,
 * the wallet and the bus. Bus requests and normal rewarded shows wait one second of game time,
 * direct interstitials go out at once, and a separate timer asks for an interstitial after 120
 * seconds. The offline SDK records the calls and can hold ads open, so tests decide when a close
 * arrives. SDK settings are set before Start(), and time then moves only through the fixture's
 * helpers.
 */
#include "AdsFixture.h"

#include "game/monetisation/AdPlacement.h"

#include <ostream>
#include <set>

namespace ads_test {
namespace {

using game::AdPlacement;

constexpr const char *kReward = AdPlacement::AdRewardedUpgradesAddGold;

// --- Interstitials ---

TEST_F(AdsFixture, TwoBusRequestsInOneFrameReachTheSdkOneDelayLaterInFiringOrder) {
    Start();
    std::vector<std::string> emitted;
    ads->OnShowInterstitial().Subscribe([&](const std::string &place) { emitted.push_back(place); }).AddTo(taps);
    // Moves the requests to 0.5 s, so they are due at 1.5 s and the checks at 1.45 and 1.55 s
    // enclose that moment.
    Seconds(0.5);
    bus.Fire(game::SignalShowInterstitial{AdPlacement::AdInterstitialAttack});
    bus.Fire(game::SignalShowInterstitial{AdPlacement::AdInterstitialEventDeath});
    Until(1.45);
    EXPECT_TRUE(AdCalls().empty()) << "nothing before the delay";
    Until(1.55);
    ASSERT_EQ(AdCalls().size(), 2u);
    EXPECT_EQ(AdCallTexts(), (std::vector<std::string>{"showInterstitial(ad_interstitial_attack, 0)",
                                                       "showInterstitial(ad_interstitial_event_death, 0)"}));
    EXPECT_DOUBLE_EQ(AdCalls()[0].at, AdCalls()[1].at) << "each request has its own timer of the same length";
    EXPECT_EQ(LogLines("ShowInterstitial"),
              (std::vector<std::string>{"ShowInterstitial place = <color=orange>ad_interstitial_attack</color>",
                                        "ShowInterstitial place = <color=orange>ad_interstitial_event_death</color>"}));
    EXPECT_EQ(emitted, (std::vector<std::string>{"ad_interstitial_attack", "ad_interstitial_event_death"}));
}

// The delay runs on scaled time. The 30 paused seconds count for nothing: after the pause there is
// still no call at 0.9 s, and both have come at 1.1 s.
TEST_F(AdsFixture, BusRequestsWaitWhileTheTimeScaleIsZero) {
    Start();
    time.SetTimeScale(0.0f);
    bus.Fire(game::SignalShowInterstitial{AdPlacement::AdInterstitialAttack});
    bus.Fire(game::SignalShowInterstitial{AdPlacement::AdInterstitialMapClose});
    Seconds(30.0);
    EXPECT_TRUE(AdCalls().empty()) << "paused game time holds both requests";
    time.SetTimeScale(1.0f);
    Seconds(0.9);
    EXPECT_TRUE(AdCalls().empty());
    Seconds(0.2);
    EXPECT_EQ(AdCalls().size(), 2u);
}

struct DirectRow {
    const char *name;
    bool isAvailable;

    friend void PrintTo(const DirectRow &row, std::ostream *out) { *out << row.name; }
};

class DirectInterstitial : public AdsFixture, public ::testing::WithParamInterface<DirectRow> {};

// The direct call skips the delay, so the recorded call is checked before time moves. The close
// callback belongs to an ad that was shown; when the SDK refuses, the caller gets false and the
// callback never runs.
TEST_P(DirectInterstitial, CallsTheSdkAtOnceAndReturnsItsAnswer) {
    sdkSettings.interstitialAvailable = GetParam().isAvailable;
    Start();
    int closes = 0;
    EXPECT_EQ(ads->ShowInterstitial(AdPlacement::AdInterstitialDebugTest, [&] { ++closes; }), GetParam().isAvailable);
    EXPECT_EQ(AdCallTexts(), std::vector<std::string>{"showInterstitial(ad_interstitial_debug_test, 0)"});
    Seconds(0.1);
    EXPECT_EQ(closes, GetParam().isAvailable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sdk, DirectInterstitial,
                         ::testing::Values(DirectRow{"Shown", true}, DirectRow{"NoneAvailable", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- The bus's rewarded requests ---

struct SignalRow {
    const char *name;
    int tickets;
    // Valid is 100 gold, NoCurrency is an amount object whose currency is null, and Missing is no
    // object at all. The service must refuse the last two alike.
    enum class Reward { Valid, NoCurrency, Missing } reward;
    int ticketsLeft;
    bool isAdded;
    bool isError;

    friend void PrintTo(const SignalRow &row, std::ostream *out) { *out << row.name; }
};

class RewardedSignal : public AdsFixture, public ::testing::WithParamInterface<SignalRow> {};

// The reward is validated before a ticket is taken or an ad is considered. A bad reward therefore
// leaves the tickets alone, logs one error and, even with no ticket to spend, does not fall
// through to an ad.
TEST_P(RewardedSignal, ATicketReplacesTheAdAndAnEmptyRewardCostsNothing) {
    const SignalRow &row = GetParam();
    wallet.tickets = row.tickets;
    Start();
    int adEvents = 0;
    ads->OnShowReward().Subscribe([&] { ++adEvents; }).AddTo(taps);
    game::CurrencyAmountPtr reward = row.reward == SignalRow::Reward::Valid ? Gold(100)
                                     : row.reward == SignalRow::Reward::NoCurrency
                                         ? std::make_shared<game::CurrencyAmount>(nullptr, 100)
                                         : nullptr;
    bus.Fire(game::SignalShowRewarded{kReward, reward});
    // Longer than the show delay, so an ad started by mistake would have been recorded by now.
    Seconds(3.0);

    EXPECT_EQ(wallet.tickets, row.ticketsLeft);
    ASSERT_EQ(wallet.added.size(), row.isAdded ? 1u : 0u);
    if (row.isAdded) {
        // Compares pointers: the wallet must receive the very object from the signal, not a
        // rebuilt amount.
        EXPECT_EQ(wallet.added[0].amount, reward);
        EXPECT_TRUE(wallet.added[0].playSound);
        EXPECT_FALSE(wallet.added[0].skipConverted);
        EXPECT_FALSE(wallet.added[0].skipSendAnalytics);
    }
    EXPECT_EQ(adEvents, 0);
    EXPECT_TRUE(AdCalls().empty()) << "no ad for a ticket or an empty reward";
    const std::vector<std::string> expectedErrors =
        row.isError ? std::vector<std::string>{"[VexoltAdController] ShowRewarded error reward not valid place : "
                                               "ad_rewarded_upgrades_addgold"}
                    : std::vector<std::string>{};
    EXPECT_EQ(ErrorLines(), expectedErrors);
}

using Reward = SignalRow::Reward;
// The last row is the one that separates a refused reward from a missing ticket: with 0 tickets a
// valid reward would go on to an ad.
INSTANTIATE_TEST_SUITE_P(
    Tickets, RewardedSignal,
    ::testing::Values(SignalRow{"ValidRewardSpendsOneTicket", 3, Reward::Valid, 2, true, false},
                      SignalRow{"RewardWithoutCurrencyKeepsTheTickets", 3, Reward::NoCurrency, 3, false, true},
                      SignalRow{"MissingRewardKeepsTheTickets", 3, Reward::Missing, 3, false, true},
                      SignalRow{"RewardWithoutCurrencyAndNoTicketShowsNoAd", 0, Reward::NoCurrency, 0, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The two flags are independent SDK settings: whether an ad exists for the placement, and whether
// watching it counts as earned.
struct AdPathRow {
    const char *name;
    bool isAvailable;
    bool isEarned;

    friend void PrintTo(const AdPathRow &row, std::ostream *out) { *out << row.name; }
};

class RewardedSignalAd : public AdsFixture, public ::testing::WithParamInterface<AdPathRow> {};

// Needs a wallet without tickets, as a ticket would replace the ad. A placement without an ad
// drops the request quietly: no SDK show, no reward and no error line.
TEST_P(RewardedSignalAd, WithoutATicketTheAdGrantsOnlyWhenWatched) {
    if (!GetParam().isAvailable)
        sdkSettings.rewardedUnavailablePlaces = {kReward};
    sdkSettings.rewardedEarnedByPlace = {{kReward, GetParam().isEarned}};
    Start();
    bus.Fire(game::SignalShowRewarded{kReward, Gold(100)});
    Seconds(3.0);
    const std::vector<std::string> expectedCalls =
        GetParam().isAvailable ? std::vector<std::string>{"showRewarded(ad_rewarded_upgrades_addgold)"}
                               : std::vector<std::string>{};
    EXPECT_EQ(AdCallTexts(), expectedCalls);
    EXPECT_EQ(wallet.added.size(), GetParam().isAvailable && GetParam().isEarned ? 1u : 0u);
    EXPECT_TRUE(ErrorLines().empty());
}

// The last row leaves the placement set to earned, which shows that a missing ad grants nothing
// whatever that setting says.
INSTANTIATE_TEST_SUITE_P(Sdk, RewardedSignalAd,
                         ::testing::Values(AdPathRow{"Watched", true, true}, AdPathRow{"NotWatched", true, false},
                                           AdPathRow{"NoAdDropsTheRequest", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Rewarded shows ---

TEST_F(AdsFixture, ASecondShowWhileOneIsInProgressGetsFalseAtOnceAndTheFirstItsOwnResult) {
    // Keeps the ad open until ReleaseAdCloses(), so the first show is still in progress when the
    // later ones arrive.
    sdkSettings.holdAdCloses = true;
    Start();
    std::vector<std::string> results;
    // Builds a callback that records its label with the result, so one list shows both who was
    // answered and in which order.
    auto note = [&](const char *who) {
        return [&results, who](bool result) { results.push_back(std::string(who) + (result ? " true" : " false")); };
    };
    ads->ShowRewarded(AdPlacement::AdRewardedBallistaRefresh, note("first"));
    // The service counts as busy from the request on, not from the SDK call, so this is refused
    // although no ad is on screen yet.
    ads->ShowRewarded(AdPlacement::AdRewardedRewardScreen, note("during the delay"));
    Seconds(1.5);
    ads->ShowRewarded(AdPlacement::AdRewardedRewardScreen, note("while shown"));
    EXPECT_EQ(results, (std::vector<std::string>{"during the delay false", "while shown false"}));
    EXPECT_EQ(AdCallTexts(), std::vector<std::string>{"showRewarded(ad_rewarded_ballista_refresh)"});

    // The close delivers the first caller's result within this call, without another frame.
    sdk::Vexolt::Offline().ReleaseAdCloses();
    EXPECT_EQ(results.back(), "first true");
    ads->ShowRewarded(AdPlacement::AdRewardedRewardScreen, note("after the close"));
    Seconds(1.5);
    EXPECT_EQ(AdCalls().size(), 2u) << "the close frees the service for the next show";
}

// The third argument drops the one-second wait but not the deferral: the show still goes through
// the scheduler, so a caller never sees it start inside its own call.
TEST_F(AdsFixture, SkippingTheDelayReachesTheSdkOnTheNextTick) {
    Start();
    std::vector<std::string> shown;
    ads->OnShowReward().Subscribe([&](const std::string &place) { shown.push_back(place); }).AddTo(taps);
    ads->ShowRewarded(
        AdPlacement::AdRewardedLowhpRestore, [](bool) {}, true);
    EXPECT_TRUE(AdCalls().empty()) << "never inside the call";
    Frame();
    EXPECT_EQ(AdCallTexts(), std::vector<std::string>{"showRewarded(ad_rewarded_lowhp_restore)"});
    EXPECT_EQ(shown, std::vector<std::string>{"ad_rewarded_lowhp_restore"});
    EXPECT_EQ(LogLines("ShowRewarded"),
              std::vector<std::string>{"ShowRewarded place = <color=orange>ad_rewarded_lowhp_restore</color>"});

    // The first ad gets time to close, since a show still in progress would have the next one
    // refused.
    Seconds(0.5);
    ads->ShowRewarded(AdPlacement::AdRewardedRewardScreen, [](bool) {});
    Frame();
    EXPECT_EQ(AdCalls().size(), 1u) << "without the skip the show waits its delay";
    Seconds(1.0);
    EXPECT_EQ(AdCalls().size(), 2u);
}

// --- The event-delay interstitial ---

TEST_F(AdsFixture, WithoutAnyCloseExactlyOneEventDelayRequestComes) {
    // With closes held back nothing restarts the timer, which is what lets the test look at a
    // single run of it.
    sdkSettings.holdAdCloses = true;
    Start();
    // Runs far beyond 240 s, when a repeating timer would have fired a second time.
    Until(400.0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "ad_interstitial_event_delay");
    // The request comes at 120 s and its SDK call one show delay later, at 121 s. Each timer may
    // be late by part of a frame, so the second check, which has two timers behind it, allows
    // more.
    EXPECT_NEAR(requests[0].at, 120.0, kFrame * 1.5);
    ASSERT_EQ(AdCalls().size(), 1u);
    EXPECT_EQ(AdCalls()[0].text, "showInterstitial(ad_interstitial_event_delay, 0)");
    EXPECT_NEAR(AdCalls()[0].at, 121.0, kFrame * 2.5);
}

// The interstitial opened at 50 s closes at 100 s, and 100 + 120 puts the request at 220 s.
TEST_F(AdsFixture, ACloseRestartsTheEventDelay) {
    sdkSettings.holdAdCloses = true;
    Start();
    Until(50.0);
    ads->ShowInterstitial(AdPlacement::AdInterstitialDebugTest);
    Until(100.0);
    sdk::Vexolt::Offline().ReleaseAdCloses();
    Until(300.0);
    ASSERT_EQ(requests.size(), 1u) << "the close at 100 s replaced the timer due at 120 s";
    EXPECT_NEAR(requests[0].at, 220.0, kFrame * 1.5);
}

// The first ad stays open, so no close takes part. The refusal at 60 s starts the timer afresh,
// which gives 60 + 120 = 180 s instead of the original 120 s.
TEST_F(AdsFixture, ARefusedShowRestartsTheEventDelay) {
    sdkSettings.holdAdCloses = true;
    Start();
    Until(10.0);
    ads->ShowRewarded(AdPlacement::AdRewardedBallistaRefresh, [](bool) {});
    Until(60.0);
    bool refused = false;
    ads->ShowRewarded(AdPlacement::AdRewardedRewardScreen, [&](bool result) { refused = !result; });
    EXPECT_TRUE(refused);
    Until(200.0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NEAR(requests[0].at, 180.0, kFrame * 1.5);
}

// Disposes the service with work in several stages: a rewarded ad and an interstitial are open, a
// bus request is still inside its delay, and the event-delay timer is running.
TEST_F(AdsFixture, DisposeDropsPendingRequestsAndALateCloseRunsNothing) {
    sdkSettings.holdAdCloses = true;
    Start();
    bool closed = false;
    ads->ShowRewarded(AdPlacement::AdRewardedBallistaRefresh, [&](bool) { closed = true; });
    Seconds(1.5);
    ads->ShowInterstitial(AdPlacement::AdInterstitialDebugTest, [&] { closed = true; });
    bus.Fire(game::SignalShowInterstitial{AdPlacement::AdInterstitialAttack});
    // Refused because the first rewarded ad is still open, which also restarts the event delay
    // just before the dispose.
    ads->ShowRewarded(AdPlacement::AdRewardedRewardScreen, [](bool) {});
    const size_t callsBefore = AdCalls().size();
    ads->Dispose();
    // Destroys the object too, so closes released later must not reach into it.
    ads.reset();
    Until(300.0);
    EXPECT_EQ(AdCalls().size(), callsBefore) << "no delayed request and no event-delay request after dispose";
    // The list hears the bus itself, so it counts the request fired above even though that never
    // reached the SDK.
    EXPECT_EQ(requests.size(), 1u) << "only the request fired here";
    sdk::Vexolt::Offline().ReleaseAdCloses();
    EXPECT_FALSE(closed) << "an ad that closes after the level is gone reaches nothing of it";
}

// --- Reachability ---

struct ReachRow {
    const char *name;
    bool isReachable;
    bool hasAd;
    bool canActivate;

    friend void PrintTo(const ReachRow &row, std::ostream *out) { *out << row.name; }
};

class Reachability : public AdsFixture, public ::testing::WithParamInterface<ReachRow> {};

// Activation needs both a network and an ad, and the network is asked first so that an offline
// player costs no SDK query. Plain availability ignores the network: offline with an ad it is true
// while activation is false.
TEST_P(Reachability, CanActivateRewardNeedsANetworkBeforeItAsksTheSdk) {
    network.isReachable = GetParam().isReachable;
    if (!GetParam().hasAd)
        sdkSettings.rewardedAvailable = false;
    Start();
    // The counter also holds earlier queries, so only the difference is compared. The availability
    // check comes after that comparison because it may query the SDK as well.
    const int queries = sdk::Vexolt::Offline().RewardedQueryCount();
    EXPECT_EQ(ads->CanActivateReward(kReward), GetParam().canActivate);
    EXPECT_EQ(sdk::Vexolt::Offline().RewardedQueryCount() - queries, GetParam().isReachable ? 1 : 0);
    EXPECT_EQ(ads->IsRewardedAvailable(kReward), GetParam().hasAd) << "availability is the SDK's answer";
    EXPECT_EQ(ads->HasInternet(), GetParam().isReachable);
}

INSTANTIATE_TEST_SUITE_P(Network, Reachability,
                         ::testing::Values(ReachRow{"OnlineWithAd", true, true, true},
                                           ReachRow{"OnlineWithoutAd", true, false, false},
                                           ReachRow{"OfflineWithAd", false, true, false},
                                           ReachRow{"OfflineWithoutAd", false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Placements ---

TEST(AdPlacement, TheThirtyTwoPlacementNames) {
    // Pairs each constant with its text written out, so an accidental edit of a placement name
    // fails here. A new constant is not noticed by itself: add it to this list and raise the
    // counts below.
    const std::vector<std::pair<const char *, const char *>> placements = {
        {AdPlacement::AdInterstitialDebugTest, "ad_interstitial_debug_test"},
        {AdPlacement::AdInterstitialEventBuildingCreated, "ad_interstitial_event_building_created"},
        {AdPlacement::AdInterstitialEventBuildingDestroyed, "ad_interstitial_event_building_destroyed"},
        {AdPlacement::AdInterstitialEventBuildingUpgraded, "ad_interstitial_event_building_upgraded"},
        {AdPlacement::AdInterstitialEventDeath, "ad_interstitial_event_death"},
        {AdPlacement::AdInterstitialEventDelay, "ad_interstitial_event_delay"},
        {AdPlacement::AdInterstitialEventInactivity, "ad_interstitial_event_inactivity"},
        {AdPlacement::AdInterstitialEventObjectDestroyed, "ad_interstitial_event_object_destroyed"},
        {AdPlacement::AdInterstitialEventResourceCollected, "ad_interstitial_event_resource_collected"},
        {AdPlacement::AdInterstitialLevelStart, "ad_interstitial_level_start"},
        {AdPlacement::AdInterstitialUiMarketClose, "ad_interstitial_ui_market_close"},
        {AdPlacement::AdInterstitialUiSettingsClose, "ad_interstitial_ui_settings_close"},
        {AdPlacement::AdInterstitialUiUpgradeClose, "ad_interstitial_ui_upgrade_close"},
        {AdPlacement::AdInterstitialAttack, "ad_interstitial_attack"},
        {AdPlacement::AdInterstitialResourceConverted, "ad_interstitial_resource_converted"},
        {AdPlacement::AdInterstitialUiBarrackClose, "ad_interstitial_ui_barrack_close"},
        {AdPlacement::AdInterstitialUiBallistaClose, "ad_interstitial_ui_ballista_close"},
        {AdPlacement::AdInterstitialHealAfterCombat, "ad_interstitial_heal_after_combat"},
        {AdPlacement::AdInterstitialUiCurrencyOfferClose, "ad_interstitial_ui_currency_offer_close"},
        {AdPlacement::AdInterstitialAttackMap, "ad_interstitial_attack_map"},
        {AdPlacement::AdInterstitialMapClose, "ad_interstitial_map_close"},
        {AdPlacement::AdInterstitialRewardScreenClose, "ad_interstitial_rewardscreen_close"},
        {AdPlacement::AdInterstitialMissionRewardCollected, "ad_interstitial_mission_reward_collected"},
        {AdPlacement::AdRewardedDebugTest, "ad_rewarded_debug_test"},
        {AdPlacement::AdRewardedLowhpRestore, "ad_rewarded_lowhp_restore"},
        {AdPlacement::AdRewardedUpgradesAddGold, "ad_rewarded_upgrades_addgold"},
        {AdPlacement::AdRewardedUpgradeBuildingLevel, "ad_rewarded_upgrade_building_level"},
        {AdPlacement::AdRewardedBallistaRefresh, "ad_rewarded_ballista_refresh"},
        {AdPlacement::AdRewardedBallistaPromoButton, "ad_rewarded_ballista_promo_button"},
        {AdPlacement::AdRewardedOfferGetCurrency, "ad_rewarded_offer_get_currency"},
        {AdPlacement::AdRewardedUiOfferGetCurrency, "ad_rewarded_ui_offer_get_currency"},
        {AdPlacement::AdRewardedRewardScreen, "ad_rewarded_reward_screen"},
    };
    // Two constants sharing one text would shrink the set below 32.
    std::set<std::string> distinct;
    int interstitials = 0;
    for (const auto &[constant, text] : placements) {
        EXPECT_STREQ(constant, text);
        distinct.insert(constant);
        // rfind with position 0 can match only at the start, so this tests the prefix. 23 of the
        // 32 have it, which leaves 9 rewarded placements.
        interstitials += std::string(constant).rfind("ad_interstitial_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(interstitials, 23);
}

} // namespace
} // namespace ads_test
