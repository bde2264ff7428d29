// The chest reward popup over its shipped template, in both modes: which
// button it offers, the rewarded-offer event, the ticket and the ad paths,
// a spot's chest and its zone, the close interstitial, and the offer's
// delayed credit with or without a leader.

#include "../hud/HudFixture.h"

#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/core/level/LevelFixture.h"
#include "game/monetisation/FakeAds.h"

#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/monetisation/RwChestPlacementItemData.h"
#include "game/monetisation/UiOfferDataChest.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/offers/UiChestRewardPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/vexolt/Vexolt.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tickets the test sets, spent one at a time; gradual spends recorded.
class Wallet final : public currency_test::RecordingCurrencyController {
public:
    // Decides which button the popup offers: above zero the ticket button, at zero the rewarded
    // one.
    int32_t tickets = 0;
    // Amounts are only recorded here and not credited, so a test can tell this route from the
    // direct credit, which lands in the base class's added list.
    std::vector<game::CurrencyAmountPtr> gradual;
    std::vector<game::CurrencyAmountPtr> toLeader; // a chest's loot flying to the leader
    // Holds the source of the latest gradual spend and stays null until there is one.
    engine::Transform *gradualFrom = nullptr;
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }
    // There is no floor at zero, so one spend too many shows up as a wrong count instead of being
    // hidden.
    void SpendTicketReward() override { --tickets; }
    engine::Sequence SpendGradualToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *from,
                                                 std::function<void(game::LootAnimation &)>) override {
        gradual.push_back(amount);
        gradualFrom = from;
        return {};
    }
    // Neither callback is run and the returned sequence is empty; the test sees the grant through
    // the recorded amount alone.
    engine::Sequence PlayerMainAddCurrency(const CurrencyAmountPtr &amount, const glm::vec3 &, engine::Transform *,
                                           std::function<void()>, std::function<void(int32_t)>) override {
        toLeader.push_back(amount);
        return {};
    }
};

// Stands for the level's characters with one settable leader. The character and its transform come
// from the same pointer, so the two getters cannot disagree about whether there is a leader.
class Leader final : public game::NullCharactersController {
public:
    game::CharacterView *leader = nullptr;
    game::CharacterView *PlayerMain() const override { return leader; }
    engine::Transform *PlayerMainTransform() const override {
        return leader != nullptr ? &leader->GetTransform() : nullptr;
    }
};

// Builds the popup over its shipped template with fakes around it, and turns what it sends out
// into plain lists. Tests set tickets, leader or config first, open the popup, press a button and
// then read the lists.
class ChestPopupTest : public HudFixture, public ::testing::Test {
protected:
    ChestPopupTest() {
        sdk::OfflineSettings settings;
        // The offline ad kit is set up to start without waiting frames and with a rewarded ad on
        // hand, before the view and its reward button are made.
        settings.initFrames = 0;
        settings.rewardedAvailable = true;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        // OfferIndex reads through this record, so it has to exist before any test asks for the
        // index; the offer record inside it may still be null.
        gameData.gameData->LevelMainVo = std::make_shared<game::LevelVo>();
        // The simple offer table; the smart mode's own test switches it on.
        config.ApplyAdConfigData(R"([{"Key": "rw_ui_offer_smart_mode_enabled", "Value": "false"}])");
        view = PlaceView<game::UiChestReward>("Ui/Views/UiChestReward");
        // The reward button is given its services by hand, ahead of the popup that is started over
        // the same view.
        view->buttonReward->Construct(config, scheduler, network);
        popup = &Start<game::UiChestRewardPresenter>(*view, bus, config, pool, ads, texts, gameData, wallet, leader);
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([this](const game::SignalAnalyticsCustomSend &event) { events.push_back(event.ToString()); })
            .AddTo(taps);
        bus.GetStream<game::SignalShowInterstitial>()
            .Subscribe([this](const game::SignalShowInterstitial &ad) { interstitials.push_back(ad.Place); })
            .AddTo(taps);
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
        // The three streams write to one shared list, so a test checks the order between claim,
        // income and close and not just that each was heard.
        popup->OnClaimUiOffer().Subscribe([this](engine::Unit) { heard.push_back("claim"); }).AddTo(taps);
        popup->OnIncomeUiOffer().Subscribe([this](engine::Unit) { heard.push_back("income"); }).AddTo(taps);
        popup->OnCloseUiOffer()
            .Subscribe([this](bool taken) { heard.push_back(taken ? "closed taken" : "closed not taken"); })
            .AddTo(taps);
    }
    // The subscriptions capture this fixture, so they are dropped before anything else goes; the
    // ad kit is then reset so that its settings do not reach the next test.
    ~ChestPopupTest() override {
        taps.Dispose();
        sdk::Vexolt::Reset({});
    }

    // Opens the popup in offer mode, the counterpart of Open with a spot, which puts it in chest
    // mode.
    void OpenOffer(int32_t amount = 120) {
        game::UiOfferDataChest offer;
        offer.Reward = std::make_shared<game::CurrencyAmount>(wallet.GetCurrencyDataById("Wood"), amount);
        offer.Caption = "ui_offer_caption";
        popup->OpenUiOffer(offer);
    }
    // A spot showing one chest of 30 wood, as the spot hands it to the popup.
    game::RwChestPlacement &Spot() {
        engine::SceneObject &object = scenes->CreateObject("ChestSpot");
        auto &spot = object.AddComponent<game::RwChestPlacement>();
        engine::SceneObject &chestObject = scenes->CreateObject("Chest");
        chestObject.GetTransform().SetParent(&object.GetTransform(), false);
        auto &chest = chestObject.AddComponent<game::RwChestPlacementItemData>();
        chest.Construct(wallet, leader);
        chest.caption = "chest_caption";
        // This amount appears on the popup and is what the chest hands over when taken, so the
        // tests look for 30 in both places.
        chest.SetCollectedCurrency(std::make_shared<game::CurrencyAmount>(wallet.GetCurrencyDataById("Wood"), 30));
        spot.placementData.emplace_back(chest);
        return spot;
    }
    // Looks at the whole hierarchy, so a part that is switched on inside a hidden popup counts as
    // not shown. A null part also counts as not shown.
    bool Shown(engine::Component *part) const { return part != nullptr && part->GameObject().ActiveInHierarchy(); }
    // A missing offer record reads as index 0, the same as a table that has not moved on yet.
    int32_t OfferIndex() const {
        auto &offer = gameData.gameData->LevelMainVo->RwUiOffer;
        return offer != nullptr ? offer->Index : 0;
    }

    // Refers to the config the base fixture owns, so a test that applies new ad values changes
    // what the popup itself reads.
    game::GameConfig &config = *services.gameConfig;
    game::PoolController pool;
    monetisation_test::FakeAds ads;
    level_test::FakeGameData gameData;
    Wallet wallet;
    Leader leader;
    game::UiChestReward *view = nullptr;
    game::UiChestRewardPresenter *popup = nullptr;
    std::vector<std::string> events, interstitials, heard;
    int saves = 0;
    // Declared last and therefore destroyed first, before the lists its handlers write to.
    engine::CompositeDisposable taps;
};

TEST_F(ChestPopupTest, WithTicketsOnlyTheTicketButtonAndNoRewardedOfferEvent) {
    wallet.tickets = 2;
    OpenOffer();
    EXPECT_TRUE(view->GameObject().ActiveSelf());
    EXPECT_TRUE(Shown(view->buttonTickets.Get()));
    EXPECT_FALSE(Shown(view->buttonReward.Get()));
    EXPECT_THAT(events, IsEmpty());
    // The ad place is set on the reward button even while that button is hidden behind the ticket
    // one.
    EXPECT_EQ(view->buttonReward->AdPlacement(), "ad_rewarded_ui_offer_get_currency");
}

TEST_F(ChestPopupTest, WithoutTicketsOnlyTheRewardedButtonAndTheEventWithTheOfferPlace) {
    OpenOffer();
    EXPECT_FALSE(Shown(view->buttonTickets.Get()));
    EXPECT_TRUE(Shown(view->buttonReward.Get()));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], ::testing::HasSubstr("rewarded_offer"));
    EXPECT_THAT(events[0], ::testing::HasSubstr("ad_rewarded_ui_offer_get_currency"));
    EXPECT_EQ(popup->GetRewardPlace(), "ad_rewarded_ui_offer_get_currency");
}

// The ticket path needs no ad: one press claims, grants and closes at once. The table index goes
// from 0 to 1, which is saved once, and the tickets go from 2 to 1.
TEST_F(ChestPopupTest, ATicketPressClaimsGrantsSpendsOneAndClosesWithoutAnInterstitial) {
    wallet.tickets = 2;
    OpenOffer();
    ASSERT_TRUE(view->buttonTickets->Click());
    EXPECT_THAT(heard, ElementsAre("claim", "income", "closed taken"));
    EXPECT_EQ(OfferIndex(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(wallet.tickets, 1);
    EXPECT_THAT(interstitials, IsEmpty());
    EXPECT_EQ(popup->GetRewardPlace(), "") << "closing forgets the offer";
}

TEST_F(ChestPopupTest, AFailedAdGrantsNothingAndClosingThenAsksForTheInterstitial) {
    OpenOffer();
    ASSERT_TRUE(view->buttonReward->Button->Click());
    ASSERT_THAT(ads.rewarded, ElementsAre("ad_rewarded_ui_offer_get_currency"));
    // The fake keeps the ad's result callback, and the test answers it by hand; false means the ad
    // gave no reward.
    ads.pending(false);
    EXPECT_THAT(heard, ElementsAre("claim"));
    EXPECT_TRUE(view->GameObject().ActiveSelf()) << "the popup closed on a failed ad";
    EXPECT_EQ(OfferIndex(), 0);

    // The claim was heard at the press and is not taken back; what marks the failure is the
    // missing income and a close that reports the offer as not taken.
    popup->Close();
    EXPECT_THAT(heard, ElementsAre("claim", "closed not taken"));
    EXPECT_THAT(interstitials, ElementsAre("ad_interstitial_ui_currency_offer_close"));
    popup->Close();
    EXPECT_THAT(interstitials,
                ElementsAre("ad_interstitial_ui_currency_offer_close", "ad_interstitial_ui_currency_offer_close"))
        << "a second close asks again";
}

TEST_F(ChestPopupTest, ASecondPressAfterTheGrantDoesNothing) {
    OpenOffer();
    ASSERT_TRUE(view->buttonReward->Button->Click());
    ASSERT_TRUE(ads.pending) << "no rewarded ad was shown";
    // Works on a copy of the callback, so the second call does not depend on what the fake does
    // with its own after the first.
    auto close = ads.pending;
    close(true);
    EXPECT_THAT(heard, ElementsAre("claim", "income", "closed taken"));
    // An ad result that arrives after the grant must change nothing: no second income, and the
    // index stays at 1 instead of moving on to 2.
    close(true);
    EXPECT_THAT(heard, ElementsAre("claim", "income", "closed taken"));
    EXPECT_EQ(OfferIndex(), 1);
}

TEST_F(ChestPopupTest, TheOfferCreditComesHalfASecondLaterAtOnceWithoutALeader) {
    wallet.tickets = 1;
    OpenOffer(120);
    view->buttonTickets->Click();
    // The two waits stand on either side of the half second: nothing at 0.4 s, credited by 0.6 s.
    Seconds(0.4f);
    EXPECT_TRUE(wallet.added.empty());
    Seconds(0.2f);
    ASSERT_EQ(wallet.added.size(), 1u) << "no leader: the reward should be credited at once";
    EXPECT_EQ(wallet.added[0].amount->Amount(), 120);
    EXPECT_EQ(wallet.added[0].amount->Id(), "Wood");
    // Without a leader the pieces have nowhere to fly from, so the amount goes straight to the
    // wallet and the gradual route stays unused.
    EXPECT_TRUE(wallet.gradual.empty());
}

TEST_F(ChestPopupTest, ChestModeOffersTheSpotsChestAndTheAdGrantsItThroughTheSpot) {
    game::RwChestPlacement &spot = Spot();
    game::RwChestPlacementItemData &chest = *spot.placementData[0];
    popup->Open(&spot);
    EXPECT_EQ(view->caption->GetText(), "text of chest_caption");
    EXPECT_EQ(view->uiCurrencyView->textAmount->GetText(), "30");
    EXPECT_TRUE(Shown(view->buttonReward.Get()));
    EXPECT_EQ(view->buttonReward->AdPlacement(), "ad_rewarded_offer_get_currency");
    // Opening with no tickets sends the rewarded offer event in chest mode too, but with the
    // spot's place in it and not the offer button's.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], ::testing::HasSubstr("place=ad_rewarded_offer_get_currency"));

    ASSERT_TRUE(view->buttonReward->Button->Click());
    ASSERT_THAT(ads.rewarded, ElementsAre("ad_rewarded_offer_get_currency"));
    ads.pending(true);
    // The amount arrives through the chest's own route to the leader, with no half-second wait,
    // unlike the offer's credit.
    ASSERT_EQ(wallet.toLeader.size(), 1u) << "the spot's chest was not collected";
    EXPECT_EQ(wallet.toLeader[0]->Amount(), 30);
    EXPECT_FALSE(chest.GameObject().ActiveSelf()) << "a taken chest hides";
    EXPECT_THAT(heard, IsEmpty()) << "chest mode tells the offer button nothing";
    EXPECT_THAT(interstitials, IsEmpty());
    // The table index belongs to the offer button, so taking a spot's chest must not move it.
    EXPECT_EQ(OfferIndex(), 0);
    EXPECT_EQ(popup->GetRewardPlace(), "") << "closing forgets the spot";
}

TEST_F(ChestPopupTest, LeavingTheChestZoneClosesAsTheButtonDoesAndLeavingAgainAsksAgain) {
    game::RwChestPlacement &spot = Spot();
    popup->Open(&spot);
    ASSERT_TRUE(view->buttonClose->Click());
    EXPECT_THAT(interstitials, ElementsAre("ad_interstitial_ui_currency_offer_close"));
    // The popup's state right after the button press and again a second later is kept as the
    // model; the close by zone exit below must match it at both moments.
    const bool hiddenByButton = view->GameObject().ActiveSelf();
    Seconds(1.0f);
    const bool closedByButton = view->GameObject().ActiveSelf();

    popup->Open(&spot);
    popup->Close(); // the spot's zone exit
    EXPECT_EQ(view->GameObject().ActiveSelf(), hiddenByButton);
    Seconds(1.0f);
    EXPECT_EQ(view->GameObject().ActiveSelf(), closedByButton);
    EXPECT_FALSE(closedByButton) << "the popup stayed open";
    popup->Close(); // leaving again after it closed
    // One request from the button, one from leaving the zone and one from leaving again after the
    // popup had closed.
    EXPECT_EQ(interstitials.size(), 3u) << "every close without the reward asks for the interstitial";
    EXPECT_TRUE(wallet.toLeader.empty());
}

TEST_F(ChestPopupTest, TheOfferCreditWithALeaderFliesFromHimThroughTheGradualSpend) {
    // An object with a character view is enough of a leader here, as the credit only needs a
    // transform to start from.
    engine::SceneObject &body = scenes->CreateObject("Leader");
    leader.leader = &body.AddComponent<game::CharacterView>();
    // Checked first because the flight needs this effect; if it were missing, the later failure
    // would point at the popup and not at the settings.
    ASSERT_NE(config.FxRewardCurrencyFlyToResourcePanel(), nullptr) << "the shipped settings name no reward effect";
    wallet.tickets = 1;
    OpenOffer(75);
    view->buttonTickets->Click();
    Seconds(0.4f);
    EXPECT_TRUE(wallet.gradual.empty()) << "the credit waits half a second";
    Seconds(0.2f);
    ASSERT_EQ(wallet.gradual.size(), 1u);
    EXPECT_EQ(wallet.gradual[0]->Amount(), 75);
    EXPECT_EQ(wallet.gradualFrom, &body.GetTransform()) << "the pieces fly from the leader";
    // The gradual spend and the direct credit exclude each other; if both were filled the player
    // would get 75 twice.
    EXPECT_TRUE(wallet.added.empty()) << "credited twice";
}

TEST_F(ChestPopupTest, SmartModeLeavesTheOfferTableIndexAlone) {
    // Replaces the fixture's false after the popup has started, so the mode has to be read when
    // the offer is handled and not once at the start.
    config.ApplyAdConfigData(R"([{"Key": "rw_ui_offer_smart_mode_enabled", "Value": "true"}])");
    wallet.tickets = 1;
    OpenOffer();
    view->buttonTickets->Click();
    EXPECT_THAT(heard, ElementsAre("claim", "income", "closed taken"));
    // The streams are the same as with the simple table, but the index does not move and so there
    // is nothing to save; the simple table ends with index 1 and one save.
    EXPECT_EQ(OfferIndex(), 0);
    EXPECT_EQ(saves, 0);
}

} // namespace
} // namespace screens_test
