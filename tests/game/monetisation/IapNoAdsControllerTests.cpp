/*
 * Runs the no-ads offer controller and the purchase controller together over doubles, stepping
 * time frame by frame. A test first arranges the saved record, the buildings, the store and the
 * premium state, then calls Compose, then StartLevel, and moves time with Frames or Play. Play
 * also advances the play seconds from which saved start times are measured, while Frames leaves
 * them still. Checks read what reached the popup, the top bar, the wallet and the saved record,
 * which the test and both controllers share.
 */
#include "MonetisationFixture.h"

#include "game/monetisation/IapNoAdsController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/TimeSpanFormat.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>

namespace {

using namespace monetisation_test;
using game::IapNoAdsController;

// The product ids tie the offer rows to the store. The purchase tests script or buy by the same
// constants, so a row and its store product cannot drift apart.
constexpr const char *kFullPrice = "castle.noads";
constexpr const char *kDiscounted = "castle.noads.30";
// Must stay equal to the "noads_delay_show" text in the constructor, which is written out there as
// "10" and is not built from this constant.
constexpr double kDelayShow = 10.0;
constexpr int kCooldown = 600;
constexpr int kDuration = 3600;

// The no-ads offer of one level: a full-price "NoAds" that needs the market
// and a 20 % "NoAds30" for an hour that needs the barracks; the purchases
// run for real over the fixture's store.
class NoAdsOffer : public MonetisationFixture {
protected:
    NoAdsOffer() {
        // There are settings but no shop rows, so the table gets five rows whose shop columns stay
        // at their defaults.
        tables.SetIap({{"noads_enabled", "true"},
                       {"noads_delay_show", "10"},
                       {"noads_repeat_popup_cooldown", std::to_string(kCooldown)},
                       {"noads_repeat_popup_gamestart_enable", "false"},
                       {"noads_repeat_popup_gamestart_delay_show", "4"}},
                      {});
        // The two value columns are not per offer row. On this first row both hold "true", and the
        // numbers stand on the second row.
        game::ConfigOffersScheme full = OfferRow("NoAds", kFullPrice, "Market", 0, 0, 1);
        full.NoAds_Value = "true";
        full.NoAds30_Value = "true";
        game::ConfigOffersScheme discounted = OfferRow("NoAds30", kDiscounted, "Barracks", 20, kDuration, 2);
        // The ticket counts both stand on this row, one per offer column: the tests expect 5
        // tickets for NoAds and 30 for NoAds30. Moving the 5 to the full-price row would change
        // what a NoAds purchase grants.
        discounted.NoAds_Value = "5";
        discounted.NoAds30_Value = "30";
        discounted.SpecialOffers_ParentID = "NoAds";
        tables.offers.ConfigOffersData = {full, discounted};
        // The scene objects own these components. The top bar and the fixture keep plain pointers
        // to them, valid as long as the scene manager lives.
        topBar.noAd = &scenes.CreateObject("NoAd").AddComponent<RecordingTopBar::NoAdsButton>();
        countdown = &scenes.CreateObject("Countdown").AddComponent<engine::Text>();
        topBar.noAd->textDiscountCountdown = countdown;
    }
    // Disposing here, in the most derived destructor, ends the controllers while the fakes, the
    // bus and the kernel they refer to still exist.
    ~NoAdsOffer() override { Dispose(); }

    // This is a separate step and not part of the constructor, so that a test can fill the saved
    // record and the buildings before the controllers see them. The purchase controller comes
    // first because the offer takes a reference to it.
    void Compose() {
        purchases = std::make_unique<game::PurchaseController>(bus, config, load, scene, wallet, nullptr, data,
                                                               kernel.RootScheduler());
        offer = std::make_unique<IapNoAdsController>(bus, config, &topBar, data, wallet, localization, scene, buildings,
                                                     &popup, seconds, *purchases, kernel.RootScheduler());
        purchases->Initialize();
        offer->Initialize();
    }
    // Goes in the reverse order of Compose, as the offer refers to the purchase controller. The
    // null checks allow a test that never composed, and a second call does nothing because both
    // pointers are reset.
    void Dispose() {
        if (offer)
            offer->Dispose();
        if (purchases)
            purchases->Dispose();
        offer.reset();
        purchases.reset();
    }
    // A building of the level at that level; a level above 0 counts as built.
    game::BuildingView &Building(const std::string &id, int32_t level) {
        // The definitions are held by pointer, so the address stored in the view stays valid when
        // the vector grows with the next building.
        auto &definition = definitions.emplace_back(std::make_unique<game::BuildingData>());
        definition->SetIdentity("Game/Buildings/" + id, id);
        auto &view = scenes.CreateObject(id).AddComponent<game::BuildingView>();
        view.buildingData = definition.get();
        view.level = level;
        // A second building with the same id replaces the first in lookups, while both objects
        // stay in the scene.
        buildings.views[id] = &view;
        return view;
    }
    // The argument is evaluated first, so the new view can already be found by its id when the
    // handlers of the signal run.
    void Build(const std::string &id) { bus.Fire(game::SignalBuildingBuild{&Building(id, 1)}); }
    // Play seconds pass with the frames, as on the main level.
    void Play(double span) {
        // The half rounds to the nearest frame: 10 s / 0.125 s gives 80 frames.
        const int frames = static_cast<int>(span / kFrame + 0.5);
        for (int frame = 1; frame <= frames; ++frame) {
            // The second advances before the eighth frame runs, so work in that frame already sees
            // it. The count restarts with each call: two calls of Play(0.5) run eight frames but
            // add no play second, so spans should be whole seconds.
            if (frame % 8 == 0)
                ++seconds.seconds;
            Frames(1);
        }
    }
    // Gives the live record and not a copy. Values set before Compose are what the controller
    // resumes from, and values read later are what it saved.
    game::NoAdsOfferVo &Saved() { return *data.gameData->NoAdsOffer; }

    // The order of the members matters: resources is built from files and types, scenes from
    // resources, and load from the record inside data. The controllers stand last because they
    // refer to most of the others.
    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    std::vector<std::unique_ptr<game::BuildingData>> definitions;
    FakeGameData data;
    FakeGameDataLoad load{data.gameData};
    FakeSceneController scene;
    Wallet wallet;
    FixedLocalization localization;
    FakeBuildings buildings;
    RecordingTopBar topBar;
    engine::Text *countdown = nullptr;
    RecordingOfferPopup popup;
    PlaySeconds seconds;
    std::unique_ptr<game::PurchaseController> purchases;
    std::unique_ptr<IapNoAdsController> offer;
};

// ---- the discount cycle ----

TEST_F(NoAdsOffer, ANewPlayerWhoBuildsTheBuildingGetsTheWindowAndThePopupAfterTheDelay) {
    // A start other than zero lets the saved start, 1000 + 10, be told apart from a plain count of
    // elapsed seconds.
    seconds.seconds = 1000;
    Compose();
    StartLevel();
    EXPECT_FALSE(topBar.isNoAdsShown);
    Build("Barracks");
    EXPECT_TRUE(data.gameData->HasBuildNoAdsBuilding);
    // Nine of the ten seconds, 72 frames. The popup and the window must both still be waiting,
    // since they start together.
    Play(kDelayShow - 1.0);
    EXPECT_TRUE(popup.opened.empty());
    EXPECT_FALSE(offer->IsActiveDiscount());

    Play(1.0);
    ASSERT_EQ(popup.opened.size(), 1u);
    EXPECT_EQ(popup.opened[0].offerId, "NoAds30");
    EXPECT_EQ(popup.opened[0].leftTime, kDuration);
    EXPECT_TRUE(offer->IsActiveDiscount());
    EXPECT_TRUE(Saved().IsActiveDiscount);
    EXPECT_EQ(Saved().LastUsedTime, 1000 + 10) << "the window starts at that play second";
    // The full hour of 3600 s in hours and minutes.
    EXPECT_EQ(countdown->text, "01:00");
    EXPECT_EQ(topBar.noAd->timerShown, std::vector<bool>{true});
}

// One saved phase and what a level start should make of it. The flag picks the phase length, 3600
// s for a window or 600 s for a cooldown, and startedSecondsAgo says how much of it has passed.
struct ResumeCase {
    const char *name;
    bool isActiveDiscount;
    int64_t startedSecondsAgo;
    bool expectWindowOpen;
    int64_t expectLeft;  // seconds until the phase ends
    bool expectSavedNow; // a full cooldown that starts now
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures where
// it would otherwise dump bytes.
void PrintTo(const ResumeCase &row, std::ostream *out) {
    *out << row.name;
}

class NoAdsResume : public NoAdsOffer, public testing::WithParamInterface<ResumeCase> {};

TEST_P(NoAdsResume, ALevelStartResumesThePhaseWithWhatIsLeftOfIt) {
    const ResumeCase &row = GetParam();
    // Larger than any startedSecondsAgo in the table, so the computed start stays positive.
    seconds.seconds = 50000;
    // With the building already built in an earlier session, the phase resumes without a build
    // signal and without the ten-second delay.
    data.gameData->HasBuildNoAdsBuilding = true;
    Building("Barracks", 1);
    Saved().IsActiveDiscount = row.isActiveDiscount;
    Saved().LastUsedTime = seconds.seconds - row.startedSecondsAgo;
    Compose();
    StartLevel();
    Frames(1);
    EXPECT_TRUE(topBar.isNoAdsShown);
    EXPECT_EQ(offer->IsActiveDiscount(), row.expectWindowOpen);
    if (row.expectSavedNow) {
        EXPECT_EQ(Saved().LastUsedTime, 50000) << "a full cooldown from now, saved";
    }
    // The phase ends exactly when its time is up, not a second earlier.
    Frames(static_cast<int>((row.expectLeft - 1) / kFrame));
    // For 100 s left, 792 frames follow the first one, which makes 99.125 s. Frames leaves the
    // play seconds at 50000, so the end of the phase comes from frame time alone.
    EXPECT_EQ(offer->IsActiveDiscount(), row.expectWindowOpen) << "a second before the end";
    Frames(static_cast<int>(1 / kFrame) + 1);
    // Nine more frames reach 100.25 s, just past the end. The state must flip either way: a window
    // closes, a cooldown opens the next window.
    EXPECT_NE(offer->IsActiveDiscount(), row.expectWindowOpen) << "at the end";
}

// The first two cases have 3600 - 3500 = 100 s and 600 - 550 = 50 s left. The third is 5 s past
// its cooldown and waits a full 600 s again instead of opening a window at once.
INSTANTIATE_TEST_SUITE_P(Phases, NoAdsResume,
                         testing::Values(ResumeCase{"WindowWith100sLeft", true, kDuration - 100, true, 100, false},
                                         ResumeCase{"CooldownWith50sLeft", false, kCooldown - 50, false, 50, false},
                                         ResumeCase{"CooldownAlreadyOver", false, kCooldown + 5, false, kCooldown,
                                                    true}),
                         [](const testing::TestParamInfo<ResumeCase> &info) { return std::string(info.param.name); });

TEST_F(NoAdsOffer, AWindowAlreadyOverClosesAtOnceAndStartsAFullSavedCooldown) {
    seconds.seconds = 90000;
    data.gameData->HasBuildNoAdsBuilding = true;
    Building("Barracks", 1);
    Saved().IsActiveDiscount = true;
    // The window ended 30 s ago, at 89970. The cooldown is still counted from now, 90000, so time
    // away from the level does not shorten it.
    Saved().LastUsedTime = seconds.seconds - kDuration - 30;
    Compose();
    StartLevel();
    Frames(2);
    EXPECT_FALSE(offer->IsActiveDiscount());
    EXPECT_FALSE(Saved().IsActiveDiscount);
    EXPECT_EQ(Saved().LastUsedTime, 90000);
    Frames(static_cast<int>((kCooldown - 1) / kFrame));
    EXPECT_FALSE(offer->IsActiveDiscount());
    Frames(static_cast<int>(1 / kFrame) + 1);
    EXPECT_TRUE(offer->IsActiveDiscount()) << "the next window, with its popup";
    EXPECT_EQ(popup.opened.back().offerId, "NoAds30");
}

TEST_F(NoAdsOffer, AHugeSavedStartSecondSaturatesInsteadOfWrapping) {
    seconds.seconds = 100;
    data.gameData->HasBuildNoAdsBuilding = true;
    Building("Barracks", 1);
    Saved().IsActiveDiscount = true;
    // Adding the window's 3600 s to this start does not fit in 64 bits. The expected result is
    // that of an expired window: closed, with a cooldown saved from second 100.
    Saved().LastUsedTime = std::numeric_limits<int64_t>::max();
    Compose();
    StartLevel();
    Frames(2);
    // A wrapped difference would read as a window with time left.
    EXPECT_FALSE(offer->IsActiveDiscount());
    EXPECT_EQ(Saved().LastUsedTime, 100);
}

TEST_F(NoAdsOffer, TheCountdownShowsMinutesAndSecondsInTheLastMinute) {
    seconds.seconds = 5000;
    data.gameData->HasBuildNoAdsBuilding = true;
    Building("Barracks", 1);
    Saved().IsActiveDiscount = true;
    // The start is 5000 - 3600 + 61 = 1461, which leaves 61 s. That is just above the minute at
    // which the format changes.
    Saved().LastUsedTime = seconds.seconds - kDuration + 61;
    Compose();
    StartLevel();
    // No frame has run yet, so the level start itself must write the first text.
    EXPECT_EQ(countdown->text, "00:01") << "61 s left reads as hours and minutes";
    Play(2.0);
    EXPECT_EQ(countdown->text, "00:59");
}

TEST(TimeSpanFormat, WritesCustomFormats) {
    EXPECT_EQ(game::FormatTimeSpan(3600, "hh\\:mm"), "01:00");
    EXPECT_EQ(game::FormatTimeSpan(59, "mm\\:ss"), "00:59");
    // 90061 s is one day, one hour, one minute and one second. The day drops out unless the format
    // asks for it, as the next line does.
    EXPECT_EQ(game::FormatTimeSpan(90061, "hh\\:mm\\:ss"), "01:01:01") << "hours of the day, as a span shows them";
    EXPECT_EQ(game::FormatTimeSpan(90061, "d'd' h'h'"), "1d 1h");
    // The sign is not written: -75 s gives the same text as 75 s.
    EXPECT_EQ(game::FormatTimeSpan(-75, "mm\\:ss"), "01:15");
}

// ---- premium and purchases ----

TEST_F(NoAdsOffer, PremiumAtStartShowsNoButtonNoPopupAndNoCycle) {
    // Premium is set before Compose so that it already holds when the controllers start. The build
    // signal and the eleven seconds would otherwise be enough to open the popup.
    sdk::Vexolt::Offline().enablePremium();
    data.gameData->HasBuildNoAdsBuilding = true;
    Building("Barracks", 1);
    Compose();
    StartLevel();
    Build("Barracks");
    Play(kDelayShow + 1.0);
    EXPECT_FALSE(topBar.isNoAdsShown);
    EXPECT_TRUE(popup.opened.empty());
    EXPECT_FALSE(offer->IsActiveDiscount());
}

TEST_F(NoAdsOffer, ABuyFromThePopupGrantsTicketsAndPremiumOnceAndEndsThePopups) {
    Compose();
    StartLevel();
    Frames(3);
    Build("Barracks");
    Play(kDelayShow);
    ASSERT_EQ(popup.opened.size(), 1u);
    // The popup buys the offer's product and calls back, as the screen does.
    purchases->Purchase(kDiscounted, [&](const game::PurchaseStatus &) { popup.buySuccess("NoAds30"); });
    Frames(2);
    EXPECT_EQ(wallet.Granted("Ticket"), 30);
    EXPECT_TRUE(sdk::Vexolt::isPremium());
    // The popup's callback and the purchase controller can both lead to a grant. A single log line
    // and exactly 30 tickets show that one of them did it.
    EXPECT_EQ(CountLogged("[IapNoAdsController] BuyOfferSuccess offerId = NoAds30"), 1);
    // Marks the popup as closed, so a popup still showing cannot be the reason why no other one
    // opens. The 4210 s that follow cover a whole window and cooldown.
    popup.isShowing = false;
    Play(kDuration + kCooldown + 10.0);
    EXPECT_EQ(popup.opened.size(), 1u) << "no further popup";
}

TEST_F(NoAdsOffer, ARedeliveredNoAdsPurchaseWithNoScreenOpenGrantsTicketsAndPremiumOnce) {
    // Paid in an earlier process that never granted it: the store still holds it.
    {
        // The inner scope closes the stream, which puts the text on disk before the store is reset
        // and reads the same folder.
        std::ofstream state(dataDir / sdk::LocalStore::kStateFile);
        state << nlohmann::json{{"pending",
                                 {{{"productId", kDiscounted},
                                   {"token", "token-of-an-earlier-run"},
                                   {"receipt", sdk::MakeReceipt(sdk::kGooglePlayStore, kDiscounted,
                                                                "token-of-an-earlier-run", "2026-01-01T00:00:00Z")}}}}}
                     .dump();
    }
    sdk::Store::Reset(StoreSettings());
    // Stops the test here if the store did not take up the written purchase, as the checks below
    // would then say nothing about redelivery.
    ASSERT_EQ(Store().Pending().size(), 1u);
    Compose();
    StartLevel();
    Frames(3);
    EXPECT_EQ(wallet.Granted("Ticket"), 30);
    EXPECT_TRUE(sdk::Vexolt::isPremium());
    EXPECT_FALSE(topBar.isNoAdsShown);
    // The whole list is compared, so a transaction recorded twice would fail too.
    EXPECT_EQ(*data.gameData->PurchaseTransactionsId, std::vector<std::string>{"token-of-an-earlier-run"});
    EXPECT_TRUE(Store().Pending().empty()) << "granted, saved and confirmed";
}

TEST_F(NoAdsOffer, APromotedNoAdsPurchaseIsGrantedOnce) {
    sdk::StoreScript script;
    // The store brings this purchase by itself. The test does not call Purchase anywhere.
    script.promotedProduct = kDiscounted;
    sdk::Store::Reset(StoreSettings(script));
    Compose();
    StartLevel();
    Frames(4);
    EXPECT_EQ(wallet.Granted("Ticket"), 30);
    EXPECT_TRUE(sdk::Vexolt::isPremium());
    EXPECT_EQ(*data.gameData->PurchasesProductId, std::vector<std::string>{kDiscounted});
}

TEST_F(NoAdsOffer, APurchaseFinishedAfterThePopupClosedIsStillGranted) {
    sdk::StoreScript script;
    // The result arrives 20 frames after the call, and the 25 frames run below leave a margin.
    script.products[kFullPrice].delayFrames = 20;
    sdk::Store::Reset(StoreSettings(script));
    Compose();
    StartLevel();
    Frames(3);
    // The popup's callbacks went with it.
    purchases->Purchase(kFullPrice);
    Frames(25);
    EXPECT_EQ(wallet.Granted("Ticket"), 5) << "the full-price offer's tickets";
    EXPECT_TRUE(sdk::Vexolt::isPremium());
    EXPECT_TRUE(Logged("grants the purchased offer NoAds without its screen"));
}

TEST_F(NoAdsOffer, OnATravelLevelTheOfferStaysIdle) {
    // Everything else that starts the cycle is in place, so the kind of level is the one thing
    // that holds the offer back.
    scene.isTravelLevel = true;
    data.gameData->HasBuildNoAdsBuilding = true;
    Building("Barracks", 1);
    Compose();
    StartLevel();
    Play(kDelayShow + 1.0);
    EXPECT_FALSE(topBar.isNoAdsShown);
    EXPECT_TRUE(popup.opened.empty());
}

TEST_F(NoAdsOffer, WithoutARowForTheChosenOfferThePopupGetsZeroLeft) {
    // Replaces both rows of the fixture. The single row left is offered although its building was
    // not built.
    tables.offers.ConfigOffersData = {OfferRow("NoAdsSpecial", "castle.noads", "Barracks", 0, 0, 1)};
    Compose();
    // No level start and no frames are needed: the press opens the popup within this call.
    topBar.noAdPressed.OnNext({});
    ASSERT_EQ(popup.opened.size(), 1u);
    EXPECT_EQ(popup.opened[0].offerId, "NoAdsSpecial");
    // The rows are cleared after Compose, so the second press shows that the table is read at the
    // press and not kept from the start.
    tables.offers.ConfigOffersData.clear();
    popup.isShowing = false;
    topBar.noAdPressed.OnNext({});
    ASSERT_EQ(popup.opened.size(), 2u);
    EXPECT_EQ(popup.opened[1].offerId, "NoAds") << "the fallback id, which has no row";
    EXPECT_EQ(popup.opened[1].leftTime, 0);
}

} // namespace
