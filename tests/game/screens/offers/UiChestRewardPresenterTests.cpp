// The chest reward popup in offer mode over its shipped template: which
// button it offers, the rewarded-offer event, the ticket and the ad paths,
// the close interstitial, and the delayed credit with or without a leader.

#include "../hud/HudFixture.h"

#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/core/level/LevelFixture.h"
#include "game/monetisation/FakeAds.h"

#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/UiOfferDataChest.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/offers/UiChestRewardPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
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
    int32_t tickets = 0;
    std::vector<game::CurrencyAmountPtr> gradual;
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }
    void SpendTicketReward() override { --tickets; }
    engine::Sequence SpendGradualToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *,
                                                 std::function<void(game::LootAnimation &)>) override {
        gradual.push_back(amount);
        return {};
    }
};

class Leader final : public game::NullCharactersController {
public:
    game::CharacterView *leader = nullptr;
    game::CharacterView *PlayerMain() const override { return leader; }
};

class ChestPopupTest : public HudFixture, public ::testing::Test {
protected:
    ChestPopupTest() {
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        settings.rewardedAvailable = true;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        gameData.gameData->LevelMainVo = std::make_shared<game::LevelVo>();
        view = PlaceView<game::UiChestReward>("Ui/Views/UiChestReward");
        view->buttonReward->Construct(config, scheduler, network);
        popup = &Start<game::UiChestRewardPresenter>(*view, bus, config, pool, ads, texts, gameData, wallet, leader);
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([this](const game::SignalAnalyticsCustomSend &event) { events.push_back(event.ToString()); })
            .AddTo(taps);
        bus.GetStream<game::SignalShowInterstitial>()
            .Subscribe([this](const game::SignalShowInterstitial &ad) { interstitials.push_back(ad.Place); })
            .AddTo(taps);
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
        popup->OnClaimUiOffer().Subscribe([this](engine::Unit) { heard.push_back("claim"); }).AddTo(taps);
        popup->OnIncomeUiOffer().Subscribe([this](engine::Unit) { heard.push_back("income"); }).AddTo(taps);
        popup->OnCloseUiOffer()
            .Subscribe([this](bool taken) { heard.push_back(taken ? "closed taken" : "closed not taken"); })
            .AddTo(taps);
    }
    ~ChestPopupTest() override {
        taps.Dispose();
        sdk::Vexolt::Reset({});
    }

    void OpenOffer(int32_t amount = 120) {
        game::UiOfferDataChest offer;
        offer.Reward = std::make_shared<game::CurrencyAmount>(wallet.GetCurrencyDataById("Wood"), amount);
        offer.Caption = "ui_offer_caption";
        popup->OpenUiOffer(offer);
    }
    bool Shown(engine::Component *part) const { return part != nullptr && part->GameObject().ActiveInHierarchy(); }
    int32_t OfferIndex() const {
        auto &offer = gameData.gameData->LevelMainVo->RwUiOffer;
        return offer != nullptr ? offer->Index : 0;
    }

    game::GameConfig config;
    game::PoolController pool;
    monetisation_test::FakeAds ads;
    level_test::FakeGameData gameData;
    Wallet wallet;
    Leader leader;
    game::UiChestReward *view = nullptr;
    game::UiChestRewardPresenter *popup = nullptr;
    std::vector<std::string> events, interstitials, heard;
    int saves = 0;
    engine::CompositeDisposable taps;
};

TEST_F(ChestPopupTest, WithTicketsOnlyTheTicketButtonAndNoRewardedOfferEvent) {
    wallet.tickets = 2;
    OpenOffer();
    EXPECT_TRUE(view->GameObject().ActiveSelf());
    EXPECT_TRUE(Shown(view->buttonTickets.Get()));
    EXPECT_FALSE(Shown(view->buttonReward.Get()));
    EXPECT_THAT(events, IsEmpty());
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
    ads.pending(false);
    EXPECT_THAT(heard, ElementsAre("claim"));
    EXPECT_TRUE(view->GameObject().ActiveSelf()) << "the popup closed on a failed ad";
    EXPECT_EQ(OfferIndex(), 0);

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
    auto close = ads.pending;
    close(true);
    EXPECT_THAT(heard, ElementsAre("claim", "income", "closed taken"));
    close(true);
    EXPECT_THAT(heard, ElementsAre("claim", "income", "closed taken"));
    EXPECT_EQ(OfferIndex(), 1);
}

TEST_F(ChestPopupTest, TheOfferCreditComesHalfASecondLaterAtOnceWithoutALeader) {
    wallet.tickets = 1;
    OpenOffer(120);
    view->buttonTickets->Click();
    Seconds(0.4f);
    EXPECT_TRUE(wallet.added.empty());
    Seconds(0.2f);
    ASSERT_EQ(wallet.added.size(), 1u) << "no leader: the reward should be credited at once";
    EXPECT_EQ(wallet.added[0].amount->Amount(), 120);
    EXPECT_EQ(wallet.added[0].amount->Id(), "Wood");
    EXPECT_TRUE(wallet.gradual.empty());
}

} // namespace
} // namespace screens_test
