/*
 * Drives the no-ads popup through its whole life on a level with a scripted store: opening,
 * counting down, buying, failing and closing. Each test starts the store, builds the level on it
 * and then opens an offer by id with the seconds it has left. While the shop or the settings are
 * shown the popup waits, checking once a second, and a discounted offer can run out during that
 * wait. Results arrive through success, fail and close callbacks, which the fixture collects as
 * lists of offer ids. Time is moved by hand, so the checks fall just before and just after a clip
 * or a tick ends.
 */
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"

#include "game/screens/offers/OfferScreensFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace screens_test {
namespace {

// Shipped offers: "NoAds" at full price, "NoAds30" 30 % off with "NoAds" as its parent.
class NoAdsPopup : public OfferScreensFixture, public ::testing::Test {
protected:
    // The store comes first because the level is built on it.
    void SetUp() override {
        StartStore();
        BuildLevel();
    }
    void OpenShop() {
        shop->Open();
        Tick();
    }
    // The store again, answering this product with a failure.
    void RestartFailing(const std::string &productId, sdk::PurchaseFailureReason reason) {
        // Taken down in the reverse order of the build, the level before the purchases it uses.
        // The new script must be in place before the store starts again, and the level is then
        // rebuilt on it.
        level->Dispose();
        purchases->Dispose();
        sdk::StoreScript script;
        script.products[productId].failure = reason;
        StartStore(script);
        BuildLevel();
    }
};

TEST_F(NoAdsPopup, ADiscountedOfferShowsItsPriceTheParentsCrossedOutAndTheTimerMark) {
    // The second argument is the time left in seconds; 900 reads as 00:15:00 once the timer block
    // appears.
    OpenPopup("NoAds30", 900);
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(TextOf(popupView->textTitle.Get()), "<offer_noads_30>");
    EXPECT_EQ(TextOf(popupView->textPriceReal.Get()), "$3.49");
    EXPECT_EQ(TextOf(popupView->textPriceFull.Get()), "$4.99") << "the parent's price, crossed out";
    EXPECT_TRUE(Shown(popupView->rootSaleBg.Get()));
    EXPECT_FALSE(Shown(popupView->rootLoader.Get()));
    EXPECT_TRUE(Interactable(popupView->buttonBuy.Get()));
    EXPECT_EQ(TextOf(popupView->textTimer.Get()), "(hidden)") << "the timer block waits for the show clip";
    TickSeconds(0.5f); // the show clip lasts 0.4 s
    EXPECT_TRUE(Shown(popupView->rootTimer.Get()));
    EXPECT_EQ(TextOf(popupView->textDiscount.Get()), "30%");
    EXPECT_EQ(TextOf(popupView->textTimer.Get()), "00:15:00");
}

TEST_F(NoAdsPopup, WithoutAStorePriceTheLoaderShowsAndBuyIsDisabled) {
    // Points the offer at a product the store does not know, so no price can arrive. This has to
    // happen before the popup opens and asks for it.
    Offers().ConfigOffersData[2].SpecialOffersProductId = "castle.noads.unknown";
    OpenPopup("NoAds30", 900);
    EXPECT_TRUE(Shown(popupView->rootLoader.Get()));
    EXPECT_EQ(TextOf(popupView->textPriceReal.Get()), "(hidden)");
    EXPECT_FALSE(Interactable(popupView->buttonBuy.Get()));
    // The press goes to the inner button on purpose: even then a disabled buy must start no
    // purchase, so neither callback runs.
    popupView->buttonBuy->Button->Click();
    TickSeconds(0.5f);
    EXPECT_TRUE(succeeded.empty() && failed.empty());
}

TEST_F(NoAdsPopup, AnUnknownOfferLogsTheExactErrorAndRunsTheCloseCallback) {
    OpenPopup("NoAds99", 0);
    EXPECT_TRUE(Logged("[UiOfferSpecialViewPresenter] Open error not found data for offerId = NoAds99"));
    // The close callback runs although nothing was shown, so whoever asked for the offer is not
    // left waiting for it.
    TickSeconds(0.5f);
    EXPECT_EQ(closed, std::vector<std::string>{"NoAds99"});
    EXPECT_FALSE(popup->IsShow());
}

// One row gives the window in seconds at opening, the game seconds that then pass and the text
// expected afterwards.
struct CountdownRow {
    const char *name;
    int32_t leftTime;
    float after;
    const char *shown;
};

// The test library finds this by name and prints the row's name in a failure, where it would
// otherwise print the raw bytes.
void PrintTo(const CountdownRow &row, std::ostream *out) {
    *out << row.name;
}

class PopupCountdown : public NoAdsPopup, public ::testing::WithParamInterface<CountdownRow> {};

TEST_P(PopupCountdown, CountsDownEachGameSecondPastZeroWithoutASign) {
    OpenPopup("NoAds30", GetParam().leftTime);
    TickSeconds(GetParam().after);
    // Reads the text directly and not through TextOf, which would answer "(hidden)" in the rows
    // with no wait, where the show clip has not yet uncovered the timer block.
    EXPECT_EQ(popupView->textTimer->GetText(), GetParam().shown);
}

// With 3 seconds left and 8 passed the rest is -5, shown as 00:00:05. For 90061 the whole day of
// 86400 is dropped and 3661 remains, which is 01:01:01.
INSTANTIATE_TEST_SUITE_P(Times, PopupCountdown,
                         ::testing::Values(CountdownRow{"AtOnce", 65, 0.0f, "00:01:05"},
                                           CountdownRow{"TwoSecondsOn", 65, 2.0f, "00:01:03"},
                                           CountdownRow{"FiveSecondsPastZero", 3, 8.0f, "00:00:05"},
                                           CountdownRow{"HoursWithinTheDay", 90061, 0.0f, "01:01:01"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NoAdsPopup, TheCountdownStopsWhileTheGameIsPaused) {
    OpenPopup("NoAds30", 65);
    // Scaled time stands still from here, so three seconds of ticks must leave the text at its
    // opening value.
    time.SetTimeScale(0.0f);
    TickSeconds(3.0f);
    EXPECT_EQ(popupView->textTimer->GetText(), "00:01:05");
}

TEST_F(NoAdsPopup, WithFiveSecondsLeftWhileTheShopIsOpenItGivesUpAtTheFifthTick) {
    OpenShop();
    OpenPopup("NoAds30", 5);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_TRUE(Logged("[UiOfferNoAdsViewPresenter] Open offerId = NoAds30; leftTimeSeconds = 5; hasShowAny = True"));
    // The extra 0.05 s puts the check clearly past the fourth tick, with 5 - 4 = 1 second left;
    // one more second brings the fifth tick and zero.
    TickSeconds(4.05f);
    EXPECT_TRUE(popup->IsWaiting()) << "four ticks: one second left";
    TickSeconds(1.0f);
    EXPECT_FALSE(popup->IsWaiting()) << "the window ran out at the fifth tick";
    shop->Close();
    // With the shop closed nothing holds the popup back any more, so staying hidden proves that
    // the offer was dropped and not merely delayed.
    TickSeconds(3.0f);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_TRUE(closed.empty()) << "giving up runs no callback";
}

TEST_F(NoAdsPopup, AFullPriceOfferWaitsOutTheSettingsAndOpensWithinASecondOfTheirClose) {
    settingsScreen->Open();
    TickSeconds(0.6f);
    OpenPopup("NoAds", 0);
    // The zero passed as time left is not a window that has already ended: a full-price offer has
    // no window, so 40 seconds of waiting change nothing.
    TickSeconds(40.0f);
    EXPECT_TRUE(popup->IsWaiting()) << "a full-price offer never runs out";
    EXPECT_FALSE(popup->IsShow());
    Release(*settingsView->buttonClose);
    TickSeconds(0.3f); // the fade out
    ASSERT_FALSE(settingsScreen->IsShow());
    // The wait looks for a free screen once a second, so the popup may open up to a second after
    // the settings are gone.
    TickSeconds(1.0f);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_EQ(TextOf(popupView->textTitle.Get()), "<offer_noads>");
    EXPECT_FALSE(Shown(popupView->rootSaleBg.Get()));
    EXPECT_EQ(TextOf(popupView->textPriceFull.Get()), "(hidden)");
}

TEST_F(NoAdsPopup, ABuyRunsTheCallbackClosesPlaysTheBannerThenHidesTheTopBarButtonAnimated) {
    panel->ShowNoAdsButton(true);
    OpenPopup("NoAds30", 900);
    popupView->buttonBuy->Button->Click();
    EXPECT_FALSE(Interactable(popupView->buttonBuy.Get())) << "no second purchase while one runs";
    Tick();
    Tick();
    EXPECT_EQ(succeeded, std::vector<std::string>{"NoAds30"});
    EXPECT_EQ(popupView->animator->LastTrigger(), "offerHideAccent");
    TickSeconds(0.3f); // the hide clip
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(closed, std::vector<std::string>{"NoAds30"});
    EXPECT_TRUE(banner->IsShow());
    // The top-bar button stays while the banner plays; it starts its own hide clip only after the
    // banner has gone, so the player sees the two one after the other.
    EXPECT_TRUE(Shown(panel->NoAd()));
    TickSeconds(1.5f); // the banner's clip
    EXPECT_FALSE(banner->IsShow());
    EXPECT_EQ(panelView->animatorNoAd->LastTrigger(), "hide");
    TickSeconds(0.4f);
    EXPECT_FALSE(Shown(panel->NoAd())) << "hidden after its own clip";
    EXPECT_TRUE(modal.texts.empty());
}

// A duplicate is treated as neither success nor failure: no notice, no callback, and the popup
// stays open with buying still blocked.
TEST_F(NoAdsPopup, ADuplicateTransactionIsSilentAndLeavesBuyDisabled) {
    RestartFailing("castle.noads.30", sdk::PurchaseFailureReason::DuplicateTransaction);
    OpenPopup("NoAds30", 900);
    popupView->buttonBuy->Button->Click();
    TickSeconds(0.5f);
    EXPECT_TRUE(modal.texts.empty());
    EXPECT_TRUE(popup->IsShow());
    EXPECT_FALSE(Interactable(popupView->buttonBuy.Get()));
    EXPECT_TRUE(succeeded.empty() && failed.empty() && closed.empty());
}

TEST_F(NoAdsPopup, AnyOtherFailureShowsTheNoticeAndOnceClosedRunsTheFailCallbackAndCloses) {
    RestartFailing("castle.noads.30", sdk::PurchaseFailureReason::PaymentDeclined);
    OpenPopup("NoAds30", 900);
    popupView->buttonBuy->Button->Click();
    TickSeconds(0.5f);
    ASSERT_EQ(modal.texts, std::vector<std::string>{"<ui_message_purchase_failed>"});
    EXPECT_TRUE(failed.empty()) << "the fail callback waits for the notice";
    EXPECT_TRUE(popup->IsShow());
    // Closing the notice is what lets the flow go on: the fail callback runs at once, and the
    // close callback follows after the hide clip.
    modal.CloseLast();
    EXPECT_EQ(failed, std::vector<std::string>{"NoAds30"});
    TickSeconds(0.3f);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(closed, std::vector<std::string>{"NoAds30"});
}

// True stands for the close button and false for the one behind the popup; both must end in the
// same way.
class PopupCloseButton : public NoAdsPopup, public ::testing::WithParamInterface<bool> {};

TEST_P(PopupCloseButton, RunsTheCloseCallbackOnceAfterTheHideClip) {
    OpenPopup("NoAds30", 900);
    engine::Button &close = GetParam() ? *popupView->buttonClose : *popupView->buttonCloseBack;
    close.Click();
    // The waits add up to 0.2 s and then 0.3 s, on either side of the clip's 0.25 s.
    TickSeconds(0.2f);
    EXPECT_TRUE(closed.empty()) << "the hide clip lasts 0.25 s";
    TickSeconds(0.1f);
    EXPECT_EQ(closed, std::vector<std::string>{"NoAds30"});
    EXPECT_FALSE(popup->IsShow());
    // Two more seconds would bring out a second callback, for instance from a clip event and a
    // timer both reporting the same close.
    TickSeconds(2.0f);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(Interactable(popupView->buttonBuy.Get())) << "hiding resets the buy button";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PopupCloseButton, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Close" : "CloseBack"; });

// ---- the group that holds the popup back ----

class OfferNoAdsGroup : public NoAdsPopup {};

TEST_F(OfferNoAdsGroup, AnswersWhetherAMemberIsShownAndHoldsADueOfferUntilTheShopCloses) {
    // The out parameter stays null when no member is shown, so callers must go by the returned
    // bool first.
    game::IUiPresenter *shown = nullptr;
    EXPECT_FALSE(scheme->HasShowAny(shown));
    EXPECT_EQ(shown, nullptr);
    OpenShop();
    ASSERT_TRUE(scheme->HasShowAny(shown));
    // The cast turns the shop pointer into the interface pointer the group hands out, so that both
    // sides of the comparison have the same type.
    EXPECT_EQ(shown, static_cast<game::IUiPresenter *>(shop));

    OpenPopup("NoAds30", 900);
    TickSeconds(3.0f);
    EXPECT_FALSE(popup->IsShow());
    shop->Close();
    TickSeconds(0.2f);
    EXPECT_FALSE(scheme->HasShowAny(shown));
    TickSeconds(1.0f);
    EXPECT_TRUE(popup->IsShow()) << "within a second of the shop closing";
    // About 4 of the 900 seconds have passed by now, so the text is near 00:14:55; only the
    // minutes are compared because the exact second depends on where the ticks fell.
    EXPECT_EQ(popupView->textTimer->GetText().substr(0, 6), "00:14:") << "the window went on while it waited";
}

} // namespace
} // namespace screens_test
