// The rewarded offer button over its shipped template: when its cycle
// starts, what a restore continues and writes, the showing and cooldown
// periods in unscaled time with the bar in game time, the tap and the two
// ways the popup closes, the analytics and a period of no length.

#include "../hud/HudFixture.h"

#include "game/core/level/LevelFixture.h"
#include "game/monetisation/MonetisationFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITimerMainLevelController.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/IUiChestRewardPresenter.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Five times the showing period, so a check that mixes up the two lengths misses by minutes and
// not by a rounding step.
constexpr int kCooldown = 300;
constexpr int kPeriod = 60;

// Answers with the same offer each time, so the button's cycle can be tested without the real
// choice of rewards.
class OfferTable final : public game::IRwUiOfferProvider {
public:
    // Has to be set before the first offer is asked for; the fixture points it at the config's
    // wood entry.
    const game::CurrencyData *wood = nullptr;
    int32_t amount = 120;
    game::UiOfferDataChest GetUiOfferDataChest() override {
        game::UiOfferDataChest offer;
        offer.Reward = std::make_shared<game::CurrencyAmount>(wood, amount);
        offer.Caption = "ui_offer_caption";
        return offer;
    }
    // Ignores the key and drops any fraction, which is enough where only the cycle matters.
    int32_t GetSmartRewardAmountByPlayerLevel(float value, const std::string &) override {
        return static_cast<int32_t>(value);
    }
};

// The popup as the button sees it: what it was asked to open, and its
// three streams driven by the test.
class Popup final : public game::IUiChestRewardPresenter {
public:
    // An offer without a reward is recorded as -1, which cannot be mistaken for an amount.
    std::vector<int32_t> opened; // amounts offered
    engine::Subject<bool> closes;
    engine::Subject<engine::Unit> claims, incomes;
    // Opening by spot and closing do nothing here; a test ends the popup by sending on the closes
    // stream itself.
    void Open(game::RwChestPlacement *) override {}
    void OpenUiOffer(const game::UiOfferDataChest &offer) override {
        opened.push_back(offer.Reward != nullptr ? offer.Reward->Amount() : -1);
    }
    void Close() override {}
    engine::Observable<bool> OnCloseUiOffer() const override { return closes.AsObservable(); }
    engine::Observable<engine::Unit> OnClaimUiOffer() const override { return claims.AsObservable(); }
    engine::Observable<engine::Unit> OnIncomeUiOffer() const override { return incomes.AsObservable(); }
};

// Knows a single building, under the same id the settings name as the required one, and answers
// null for others.
class Buildings final : public game::NullBuildingsProvider {
public:
    game::GameEntity *quarry = nullptr;
    game::GameEntity *GetBuildingEntityByBuildingDataId(std::string_view id) override {
        return id == "Quarry" ? quarry : nullptr;
    }
};

// Holds the button with its saved record, play time and popup under the test's control. Tests
// settle the config, the quarry and the saved record first and call StartLevel afterwards, because
// the cycle takes its starting state from them.
class OfferButtonTest : public HudFixture, public ::testing::Test {
protected:
    OfferButtonTest() {
        config = services.gameConfig.get();
        offers.wood = config->CurrencyData().at("Wood");
        // The id must be the same here, in the building provider and in the required-building
        // setting, or the quarry would not count as the building the offer waits for.
        quarryData.SetIdentity("Game/Buildings/Quarry", "Quarry");
        quarry = &scenes->CreateObject("Quarry").AddComponent<game::BuildingView>();
        quarry->buildingData = &quarryData;
        gameData.gameData->LevelMainVo = std::make_shared<game::LevelVo>();
        Settings(true, kCooldown, kPeriod);
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([this](const game::SignalAnalyticsCustomSend &event) {
                events.push_back(event.ToString());
                // The text form loses the type of each value, so the event data is kept as well
                // for the checks on integer and text.
                last = event.EventData;
            })
            .AddTo(taps);
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
    }
    ~OfferButtonTest() override { taps.Dispose(); }

    // Writes all four keys on each call, so a test that changes one of them passes the others
    // again. It returns nothing because a fatal assertion is only allowed in a void function.
    void Settings(bool enabled, int cooldown, int period) {
        ASSERT_TRUE(config->ApplyAdConfigData(
            R"([{"Key": "rw_ui_offer_enabled", "Value": ")" + std::string(enabled ? "true" : "false") +
            R"("}, {"Key": "rw_ui_offer_cooldown_time", "Value": ")" + std::to_string(cooldown) +
            R"("}, {"Key": "rw_ui_offer_disappear_time", "Value": ")" + std::to_string(period) +
            R"("}, {"Key": "rw_ui_offer_required_building", "Value": "Quarry"}])"));
    }
    // An unbuilt quarry still has an entity; only its level of 0 says that it does not stand yet.
    // Each call makes a new entity and hands it to the provider.
    void QuarryBuilt(bool built) {
        quarry->level = built ? 1 : 0;
        entity = context.CreateEntity();
        entity->AddBuildingView(quarry);
        buildings.quarry = entity;
    }
    // Makes the record if there is none, so tests can fill it before the level starts and read it
    // later without a null check.
    game::RwUiOfferVo &Saved() {
        auto &offer = gameData.gameData->LevelMainVo->RwUiOffer;
        if (offer == nullptr)
            offer = std::make_shared<game::RwUiOfferVo>();
        return *offer;
    }
    // The button made over the template and the level started: the start
    // runs the frame after the level is ready.
    void StartLevel() {
        view = PlaceView<game::UiOfferResourcesButtonView>("Ui/Views/UiOfferResourcesButtonView");
        ASSERT_NE(view, nullptr);
        button = &Start<game::UiOfferResourcesButtonViewPresenter>(*view, *config, sceneController, buildings, playTime,
                                                                   gameData, offers, popup, scheduler);
        // The signal is sent only after the button has been started, since a subscriber that comes
        // later would miss it.
        bus.Fire(game::SignalLevelPrepareComplete{});
        Frame();
        Frame();
    }
    bool Shown() const { return view->root->ActiveInHierarchy(); }
    float Bar() const { return view->slider->Value(); }
    // Unscaled seconds: the game stands still, the offer's clock runs on.
    void Paused(float seconds) {
        time.SetTimeScale(0.0f);
        // Steps of a quarter second keep a wait of several minutes short in frames, while
        // half-second margins still fall on separate steps.
        Seconds(seconds, 0.25f);
        time.SetTimeScale(1.0f);
    }
    void Tap() { ASSERT_TRUE(view->buttonPressImage->Click()) << "the button took no tap"; }

    game::GameConfig *config = nullptr;
    game::BuildingData quarryData;
    game::BuildingView *quarry = nullptr;
    game::GameContext context;
    game::GameEntity *entity = nullptr;
    Buildings buildings;
    monetisation_test::PlaySeconds playTime;
    level_test::FakeGameData gameData;
    OfferTable offers;
    Popup popup;
    game::UiOfferResourcesButtonView *view = nullptr;
    game::UiOfferResourcesButtonViewPresenter *button = nullptr;
    std::vector<std::string> events;
    game::EventData last; // of the latest event
    int saves = 0;
    engine::CompositeDisposable taps;
};

// Switched off or on an island the cycle never starts.
struct NoCycleCase {
    // Used as the test's name suffix, so it has to stay unique and free of spaces and punctuation.
    const char *name;
    bool enabled;
    bool travel;
};

class OfferButtonNoCycle : public OfferButtonTest, public ::testing::WithParamInterface<NoCycleCase> {};

TEST_P(OfferButtonNoCycle, NeverShowsAndSavesNothing) {
    Settings(GetParam().enabled, kCooldown, kPeriod);
    sceneController.isTravelLevel = GetParam().travel;
    QuarryBuilt(true);
    // An offer saved as showing is the strongest reason to show at once, so staying hidden proves
    // that the cycle did not start at all.
    Saved().IsActive = true;
    StartLevel();
    bus.Fire(game::SignalBuildingLevelUp{quarry, false});
    // 365 seconds, longer than a whole cooldown and a whole period together, so neither phase
    // could slip by unseen.
    Seconds(kCooldown + kPeriod + 5.0f, 0.5f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(saves, 0);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(gameData.gameData->UiOfferActivateCount, 0);
}

INSTANTIATE_TEST_SUITE_P(OfferButton, OfferButtonNoCycle,
                         ::testing::Values(NoCycleCase{"Disabled", false, false},
                                           NoCycleCase{"TravelLevel", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OfferButtonTest, TheRequiredBuildingBuiltDuringPlayShowsTheFirstOfferOneCooldownLater) {
    QuarryBuilt(false);
    // This play time is what the record must hold later: the cooldown is stamped with seconds
    // played and not with the clock.
    playTime.seconds = 40;
    StartLevel();
    Seconds(5.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(saves, 0) << "nothing is saved before the building stands";

    quarry->level = 1;
    bus.Fire(game::SignalBuildingLevelUp{quarry, false});
    EXPECT_FALSE(Saved().IsActive);
    EXPECT_EQ(Saved().LastUsedTime, 40) << "the cooldown is saved with the play time";
    EXPECT_EQ(saves, 1);
    // The repeated signal would push the cooldown back if it started another one; the count of
    // saves shows that it does not.
    bus.Fire(game::SignalBuildingLevelUp{quarry, false});
    EXPECT_EQ(saves, 1) << "a second level-up starts nothing";

    // 299 seconds are not enough and 300.5 are. The game stands still meanwhile, so scaled time
    // could not have brought the button out.
    Paused(kCooldown - 1.0f);
    EXPECT_FALSE(Shown());
    Paused(1.5f);
    EXPECT_TRUE(Shown()) << "the cooldown runs in unscaled time";
    EXPECT_TRUE(Saved().IsActive);
    EXPECT_EQ(view->currencyView->textAmount->GetText(), "120");
    EXPECT_EQ(view->animator->LastTrigger(), "show");
}

TEST_F(OfferButtonTest, SavedAsShowingShowsForTheFullPeriodCountsAndSendsShow) {
    QuarryBuilt(true);
    Saved().IsActive = true;
    // The stamp lies 890 seconds back, far beyond the period of 60, yet an offer saved as showing
    // gets a full new period and is not counted as run out.
    Saved().LastUsedTime = 10;
    gameData.gameData->UiOfferActivateCount = 4;
    playTime.seconds = 900;
    StartLevel();
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(Bar(), 1.0f, 0.01f) << "a full period starts with a full bar";
    // Goes from 4 to 5, and the event carries the raised number, so the count is increased before
    // the event is sent.
    EXPECT_EQ(gameData.gameData->UiOfferActivateCount, 5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], HasSubstr("custom_ctr"));
    EXPECT_THAT(events[0], HasSubstr("count=5"));
    EXPECT_THAT(events[0], HasSubstr("place=Wood_ad_rewarded_ui_offer_get_currency"));
    EXPECT_THAT(events[0], HasSubstr("action_type=show"));
    // The analytics router takes the count as an integer and the rest as texts.
    ASSERT_NE(last.Find("count")->AsInt(), nullptr);
    ASSERT_NE(last.Find("place")->AsText(), nullptr);
    ASSERT_NE(last.Find("action_type")->AsText(), nullptr) << "the router drops an action sent as an enumeration";
    EXPECT_EQ(Saved().LastUsedTime, 900);

    Seconds(kPeriod * 0.5f);
    EXPECT_NEAR(Bar(), 0.5f, 0.02f) << "the bar drains over the period";
    // 30 seconds and then 30.5 make 60.5, just past the period. The button is still playing its
    // hide clip here and leaves the screen within the next second.
    Seconds(kPeriod * 0.5f + 0.5f);
    EXPECT_FALSE(Saved().IsActive) << "the period's end starts a cooldown";
    EXPECT_EQ(view->animator->LastTrigger(), "hide");
    Seconds(1.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(OfferButtonTest, SavedCoolingWithTimeLeftShowsWhenItRunsOutAndTheRestoreWritesNothing) {
    QuarryBuilt(true);
    Saved().IsActive = false;
    Saved().LastUsedTime = 500;
    playTime.seconds = 600;
    StartLevel();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Saved().LastUsedTime, 500);
    // 600 - 500 = 100 seconds are already played off, which leaves 200 of the 300: hidden at 199
    // and shown at 200.5.
    Paused(199.0f);
    EXPECT_FALSE(Shown());
    Paused(1.5f);
    EXPECT_TRUE(Shown()) << "300 s of cooldown, 100 s of them played before";
}

TEST_F(OfferButtonTest, SavedCoolingLongerAgoThanTheCooldownStartsAFullSavedCooldown) {
    QuarryBuilt(true);
    Saved().LastUsedTime = 100;
    // 450 - 100 = 350 seconds have passed, more than the 300 of the cooldown. The offer still does
    // not show at once; a new cooldown is stamped with 450 and saved.
    playTime.seconds = 100 + kCooldown + 50;
    StartLevel();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Saved().IsActive);
    EXPECT_EQ(Saved().LastUsedTime, playTime.seconds);
    EXPECT_EQ(saves, 1);
    Paused(kCooldown - 1.0f);
    EXPECT_FALSE(Shown());
    Paused(1.5f);
    EXPECT_TRUE(Shown());
}

TEST_F(OfferButtonTest, TheBarStopsAtTimeScaleZeroWhileThePeriodRunsOut) {
    QuarryBuilt(true);
    Saved().IsActive = true;
    StartLevel();
    Seconds(kPeriod * 0.25f);
    const float before = Bar();
    // The period is used up in three parts, 15, 30 and 15.5 seconds, while the bar moves only
    // during the first, the one with the game running.
    Paused(kPeriod * 0.5f);
    EXPECT_FLOAT_EQ(Bar(), before) << "the bar is a value tween in game time";
    EXPECT_TRUE(Saved().IsActive);
    Paused(kPeriod * 0.25f + 0.5f);
    EXPECT_FALSE(Saved().IsActive) << "the period ends in unscaled time";
}

TEST_F(OfferButtonTest, ATapOpensThePopupAndClosingWithoutTheRewardResumesWhereItPaused) {
    QuarryBuilt(true);
    Saved().IsActive = true;
    StartLevel();
    // A quarter of the period is used, so the bar stands near 0.75 and 45 seconds remain when the
    // tap pauses both.
    Seconds(kPeriod * 0.25f);
    Tap();
    EXPECT_THAT(popup.opened, ElementsAre(120));
    EXPECT_THAT(events.back(), HasSubstr("action_type=click"));
    EXPECT_EQ(view->animator->LastTrigger(), view->triggerButtonPress);
    const float paused = Bar();
    // A full period passes with the popup open, which would end the offer if its clock were still
    // running.
    Seconds(kPeriod);
    EXPECT_FALSE(Shown()) << "the button goes away after its press clip";
    EXPECT_FLOAT_EQ(Bar(), paused) << "the bar pauses while the popup is open";
    EXPECT_TRUE(Saved().IsActive) << "the period pauses while the popup is open";

    popup.claims.OnNext(engine::Unit{});
    EXPECT_THAT(events.back(), HasSubstr("action_type=claim"));
    // False means the popup closed without the reward, so the button must return with the time it
    // had left and not with a new period.
    popup.closes.OnNext(false);
    EXPECT_TRUE(Shown()) << "the offer comes back";
    EXPECT_FLOAT_EQ(Bar(), paused);
    Seconds(kPeriod * 0.25f);
    EXPECT_NEAR(Bar(), 0.5f, 0.02f) << "the bar goes on from where it paused";
    // 15 seconds before the tap, 15 after the return and now 30.5 make 60.5; the minute spent in
    // the popup is not counted.
    Seconds(kPeriod * 0.5f + 0.5f);
    EXPECT_FALSE(Saved().IsActive);
}

TEST_F(OfferButtonTest, ATapAndTheRewardHideTheButtonForAFullCooldown) {
    QuarryBuilt(true);
    Saved().IsActive = true;
    StartLevel();
    Seconds(10.0f);
    Tap();
    // Changed before the reward arrives, so a stamp of 77 can only have been taken when the popup
    // closed and not when the offer was shown.
    playTime.seconds = 77;
    popup.incomes.OnNext(engine::Unit{});
    EXPECT_THAT(events.back(), HasSubstr("action_type=income"));
    popup.closes.OnNext(true);
    EXPECT_FALSE(Saved().IsActive);
    EXPECT_EQ(Saved().LastUsedTime, 77);
    Seconds(1.0f);
    EXPECT_FALSE(Shown());
    // Together with the second above this is 299 of the 300 seconds. The 50 seconds left of the
    // old period fall inside this wait, so an end that had not been cancelled would begin a second
    // cooldown.
    Paused(kCooldown - 2.0f);
    EXPECT_FALSE(Shown()) << "the period's end was cancelled with the reward";
    EXPECT_EQ(gameData.gameData->UiOfferActivateCount, 1);
    // 301.5 seconds after the reward the next offer is due, and showing it raises the count from 1
    // to 2.
    Paused(2.5f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gameData.gameData->UiOfferActivateCount, 2);
}

TEST_F(OfferButtonTest, APeriodOfNoLengthStartsNothingAndWarnsOnce) {
    // With both lengths at zero, showing and cooling would follow each other with no time between
    // them, so the cycle must refuse to start.
    Settings(true, 0, 0);
    QuarryBuilt(true);
    Saved().IsActive = true;
    engine::LogCapture log;
    StartLevel();
    // A second level-ready signal gives the check another chance to warn, and the count below must
    // still be one.
    bus.Fire(game::SignalLevelPrepareComplete{});
    Seconds(2.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(saves, 0);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // The warning has to name the key at fault, so that someone editing the config can find it.
    EXPECT_TRUE(log.Contains("rw_ui_offer_disappear_time"));
}

} // namespace
} // namespace screens_test
