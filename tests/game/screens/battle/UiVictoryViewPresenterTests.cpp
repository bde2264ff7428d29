// The result screen: what opening shows and when, the single and doubled
// payments with the tickets, the rewarded ad and the plain close, one
// payment only, take-backs limited to the balance, the resource mission's
// tally, and the close that raises the level, presents the map's border and
// loads the main level.

#include "game/screens/battle/BattleScreensFixture.h"

#include "game/characters/CharacterView.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/save/GameDataVo.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_screens_test {
namespace {

// Opens the result screen over recorded doubles and checks what it shows, pays and does to the
// level. Credits, spends, ads, saves, analytics and the map's border land in one journal, so a
// test can compare their order as well as their presence. `CoinsBattle` prepares the standard
// amounts, `OpenAndWait` opens the screen and drops the opening's own lines, and `Payments`
// filters out the money. The map double reports completion at once, so the level load that waits
// for the border happens within the same step.
class RecordingMap final : public game::IUiBattleActivateMapViewPresenter {
public:
    explicit RecordingMap(Journal &journal) : _journal(journal) {}
    engine::Observable<game::UiPresenter<> *> OnShow() const override { return {}; }
    engine::Observable<game::UiPresenter<> *> OnHide() const override { return {}; }
    void ShowMapExpandBorder(int levelIndex, bool isWin, std::function<void()> complete) override {
        _journal.push_back("border " + std::to_string(levelIndex) + (isWin ? " won" : " lost"));
        complete();
    }

private:
    // Refers to the fixture's journal. It belongs to the base class, so it is built before this
    // double and destroyed after it.
    Journal &_journal;
};

class ResultScreen : public BattleScreensFixture {
protected:
    ResultScreen() {
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        settings.rewardedAvailable = true;
        // The SDK keeps global state, so it is reset with offline settings before the presenter
        // starts, and again in the destructor to keep these settings from the next test.
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        sceneController.isTravelLevel = true;
        // Later checks build on this 4: a win raises it to 5, a loss leaves it.
        sceneController.currentLevelIndex = 4;
        // Level 1 is below the top, so experience is paid unless a test raises the level.
        playerService.player.level.SetValue(1);
        view = PlaceView<game::UiVictoryView>("Ui/Views/UiVictoryView");
        // The reward button is optional in the view, and where present it gets its services before
        // the presenter starts on it.
        if (auto *reward = view->buttonReward.Get())
            reward->Construct(Config(), scheduler, network);
        // Taking the address of `map` is valid here although it is declared further down: members
        // are initialised before the constructor's body runs.
        screen =
            &Start<game::UiVictoryViewPresenter>(*view, battle, progress, purse, playerService, Config(), characters,
                                                 ads, sceneController, load, missions, preferences, &map);
        subscriptions.push_back(bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
            [this](const game::SignalAnalyticsCustomSend &signal) {
                // An event without an action is recorded by its name alone, as "rewarded_offer";
                // with one it reads like "custom_ctr show".
                const game::EventValue *action = signal.EventData.Find("action_type");
                if (const game::EventValue *count = signal.EventData.Find("count"))
                    counts.push_back(count->ToText());
                journal.push_back(signal.EventName + (action != nullptr ? " " + action->ToText() : ""));
            }));
    }
    ~ResultScreen() override { sdk::Vexolt::Reset({}); }

    // 100 coins gathered in the battle, an island reward of 50 coins.
    void CoinsBattle() {
        // The player should end with 100 + 50 = 150 coins. As 100 are already in the wallet, the
        // single payment is just the 50.
        progress.collected = {Amount("Gold", 100)};
        progress.reward = {Amount("Gold", 50)};
        purse.balance["Gold"] = 100; // the battle's gains are in the wallet already
    }
    // Opened from hidden, as a level opens it once.
    void OpenAndWait(float seconds = 2.5f) {
        // The view is hidden first so that one test can open the same screen several times.
        view->GameObject().SetActive(false);
        screen->Open();
        // The default of 2.5 s lies past the two seconds for which the close button is unusable.
        Seconds(seconds);
        // Dropping the opening's lines makes the first entry afterwards the result of the test's
        // own press.
        journal.clear();
    }
    Journal Payments() const {
        Journal lines;
        for (const std::string &line : journal)
            if (line.rfind("credit", 0) == 0 || line.rfind("spend", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    static bool Shown(const engine::SceneObject &object) { return object.ActiveSelf(); }
    engine::Button &Reward() const { return *view->buttonReward->Button.Get(); }

    RecordingMap map{journal};
    std::vector<std::string> counts; // the "count" of each click-through event
    game::UiVictoryView *view = nullptr;
    game::UiVictoryViewPresenter *screen = nullptr;
};

TEST_F(ResultScreen, OpeningStoresTheStarsStopsTheTallyShowsTheRowAndCountsTheOffer) {
    progress.stars = 3;
    // One earlier show is counted in advance, so opening raises the counter to 2 before the events
    // carry it.
    game::AnalyticsCounters::IncrementAdShowCount(preferences, "ad_rewarded_reward_screen");
    screen->Open();
    EXPECT_EQ(battle.savedStars, 1);
    EXPECT_TRUE(progress.stopped);
    EXPECT_TRUE(view->IsShow());
    EXPECT_EQ(journal, (Journal{"rewarded_offer", "custom_ctr show", "custom_ctr click"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "2"})) << "the counter rises before both events";
    Seconds(2.0f);
    int lit = 0;
    for (const auto &star : view->starsView->starsAnimators)
        lit += star->GameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(lit, 3);
}

TEST_F(ResultScreen, ATicketShowsOnlyTheTicketButtonAndNoOfferIsSent) {
    struct Row {
        int32_t tickets;
        bool ticketShown;
        size_t offers;
    } rows[] = {{1, true, 0}, {0, false, 1}};
    for (const Row &row : rows) {
        purse.tickets = row.tickets;
        // Cleared for each row, so the offers counted belong to this opening alone.
        journal.clear();
        view->GameObject().SetActive(false);
        screen->Open();
        EXPECT_EQ(Shown(view->buttonTickets->GameObject()), row.ticketShown) << row.tickets << " tickets";
        EXPECT_EQ(Shown(view->buttonReward->GameObject()), !row.ticketShown) << row.tickets << " tickets";
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "rewarded_offer"), static_cast<long>(row.offers));
    }
}

TEST_F(ResultScreen, TheCloseButtonIsHiddenAndUnusableForTwoSeconds) {
    CoinsBattle();
    screen->Open();
    Seconds(1.9f);
    EXPECT_FALSE(Shown(view->buttonClose->GameObject()));
    // `Click` returns whether the press was taken, so this tells a refused press from one that
    // merely paid nothing.
    EXPECT_FALSE(view->buttonClose->Click());
    EXPECT_TRUE(Payments().empty());
    Seconds(0.2f);
    EXPECT_TRUE(Shown(view->buttonClose->GameObject()));
    EXPECT_TRUE(view->buttonClose->Click());
    EXPECT_EQ(Payments(), (Journal{"credit Gold 50"}));
}

TEST_F(ResultScreen, ItemsAppearStaggeredAndNeverShowExperience) {
    // Experience stands in both lists and is dropped from both. The reward's items come first,
    // then the battle's: Wood, Stone, Gold.
    progress.collected = {Amount("Gold", 100), Amount("Xp", 30), Amount("BallistaXp", 5)};
    progress.reward = {Amount("Wood", 20), Amount("Xp", 10), Amount("Stone", 7)};
    screen->Open();
    auto items = [&] { return view->collectionUiDefeatResourceItem->GetItems().size(); };
    // The waits add up to 0.45, 0.55, 0.75, 0.95 and 1.95 s. The first item appears at about half
    // a second and the others about 0.2 s apart; the last check shows that no fourth one follows.
    const std::vector<std::pair<float, size_t>> checks = {{0.45f, 0}, {0.1f, 1}, {0.2f, 2}, {0.2f, 3}, {1.0f, 3}};
    for (const auto &[wait, expected] : checks) {
        Seconds(wait);
        EXPECT_EQ(items(), expected) << "at " << time.UnscaledTime() << " s";
    }
    std::vector<std::string> amounts;
    for (game::UiResourceItem *item : view->collectionUiDefeatResourceItem->GetItems())
        amounts.push_back(item->currencyAmount->Id() + " " + item->currencyView->textAmount->GetText());
    EXPECT_EQ(amounts, (std::vector<std::string>{"Wood 20", "Stone 7", "Gold 100"}));
}

TEST_F(ResultScreen, TheDelaysRunWhileTheGameIsPaused) {
    CoinsBattle();
    // With game time stopped, the items and the close button can appear only if their delays run
    // on unscaled time.
    time.SetTimeScale(0.0f);
    screen->Open();
    Seconds(2.1f);
    // The battle's and the island's coins share one currency and are merged into one item.
    EXPECT_EQ(view->collectionUiDefeatResourceItem->GetItems().size(), 1u);
    EXPECT_TRUE(Shown(view->buttonClose->GameObject()));
}

TEST_F(ResultScreen, TheExperienceBarTakesTheFormOfThePlayersLevel) {
    struct Row {
        const char *name;
        int32_t level;
        int32_t xp;
        const char *form;
    } rows[] = {{"completing", 1, 90, "next"}, {"at the top", 0, 30, "max"}, {"gaining", 1, 30, "gain"}};
    playerService.levelSpan = 100;
    playerService.differenceXp = 20;
    for (const Row &row : rows) {
        playerService.player.level.SetValue(row.level == 0 ? Config().PlayerMaxLevel() : row.level);
        progress.collected = {Amount("Xp", row.xp)};
        // The roots are switched off before each row, so the form found belongs to this opening
        // and not to the previous one.
        for (const auto *root :
             {&view->progressBarMaxLevel, &view->progressBarXpNextLevelRoot, &view->progressBarXpRoot})
            (*root)->SetActive(false);
        view->GameObject().SetActive(false);
        screen->Open();
        Seconds(0.6f);
        const std::string form = Shown(*view->progressBarMaxLevel)          ? "max"
                                 : Shown(*view->progressBarXpNextLevelRoot) ? "next"
                                 : Shown(*view->progressBarXpRoot)          ? "gain"
                                                                            : "none";
        EXPECT_EQ(form, row.form) << row.name;
    }
    EXPECT_EQ(view->textLevelXp->GetText(), "1");
    EXPECT_EQ(view->textProgressXp->GetText(), "+30");
    // The bar starts at the held 20 of 100; the added part goes to (20 + 30) / 100 = 0.5, and the
    // bar catches up later.
    EXPECT_FLOAT_EQ(view->sliderXp->Value(), 0.2f) << "the bar waits before it follows the gain";
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(view->sliderAddXp->Value(), 0.5f);
    EXPECT_FLOAT_EQ(view->sliderXp->Value(), 0.5f);
    // Written when the second row was opened; the last row leaves this text as it was.
    EXPECT_EQ(view->textMaxLevelXp->GetText(), std::to_string(Config().PlayerMaxLevel()));
}

TEST_F(ResultScreen, TicketsPayDoubledAndTheCloseButtonPaysSingleOnce) {
    struct Row {
        const char *name;
        bool tickets;
        Journal payments;
        int32_t balance;
    } rows[] = {{"tickets", true, {"credit Gold 300", "spend Gold 100", "spend ticket"}, 300},
                {"close", false, {"credit Gold 50"}, 150}};
    for (const Row &row : rows) {
        journal.clear();
        CoinsBattle();
        purse.tickets = row.tickets ? 1 : 0;
        OpenAndWait();
        engine::Button &button = row.tickets ? *view->buttonTickets : *view->buttonClose;
        button.Click();
        // The second press, and the close pressed after it, must add no payment in either row.
        button.Click();
        view->buttonClose->Click();
        EXPECT_EQ(Payments(), row.payments) << row.name;
        EXPECT_EQ(purse.balance["Gold"], row.balance) << row.name;
        // The close interstitial belongs to the plain close; whoever pays with a ticket does not
        // get it.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "ad ad_interstitial_rewardscreen_close"),
                  row.tickets ? 0 : 1)
            << row.name;
    }
}

TEST_F(ResultScreen, APressBeforeTheCloseButtonAppearsLeavesItUnusable) {
    CoinsBattle();
    purse.tickets = 1;
    screen->Open();
    // Pressed right after opening, while the delay that brings up the close button is still
    // running. When that delay ends, it must not make the button usable again after the payment.
    view->buttonTickets->Click();
    Seconds(2.5f);
    EXPECT_FALSE(view->buttonClose->Click());
    EXPECT_EQ(Payments(), (Journal{"credit Gold 300", "spend Gold 100", "spend ticket"}));
}

TEST_F(ResultScreen, ARewardedAdPaysDoubledWithIncomeOnSuccessAndSingleOtherwise) {
    struct Row {
        const char *name;
        bool available;
        std::optional<bool> success;
        Journal payments;
        bool income;
    } rows[] = {{"watched", true, true, {"credit Gold 300", "spend Gold 100"}, true},
                {"failed", true, false, {"credit Gold 50"}, false},
                {"no ad", false, std::nullopt, {"credit Gold 50"}, false}};
    for (const Row &row : rows) {
        CoinsBattle();
        ads.available = row.available;
        // Cleared so that a pending callback found below stems from this row's press.
        ads.pending = nullptr;
        OpenAndWait();
        Reward().Click();
        if (row.success) {
            ASSERT_TRUE(ads.pending) << row.name;
            // The test plays the ad's part and reports the outcome; the payment depends on this
            // value.
            ads.pending(*row.success);
        }
        EXPECT_EQ(Payments(), row.payments) << row.name;
        // The claim is sent on the press, ahead of the ad's result and of the payment.
        EXPECT_EQ(journal.front(), "custom_ctr claim") << row.name;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "custom_ctr income"), row.income ? 1 : 0) << row.name;
    }
}

TEST_F(ResultScreen, ALossStillPaysTheIslandReward) {
    // The outcome of the battle does not enter the payment: the same 50 as after a win.
    battle.isWin = false;
    CoinsBattle();
    OpenAndWait();
    view->buttonClose->Click();
    EXPECT_EQ(Payments(), (Journal{"credit Gold 50"}));
}

TEST_F(ResultScreen, AtTheTopLevelNoExperienceIsPaidAndTheDoubledPathTakesBackTheBattles) {
    playerService.player.level.SetValue(Config().PlayerMaxLevel());
    progress.collected = {Amount("Xp", 40), Amount("BallistaXp", 6)};
    progress.reward = {Amount("Xp", 25), Amount("Gold", 10)};
    purse.balance["Xp"] = 40;
    purse.tickets = 1;
    OpenAndWait();
    view->buttonTickets->Click();
    // Gold is 2 x 10. The reward's 25 experience is dropped, and the battle's 40, already in the
    // wallet, is spent.
    EXPECT_EQ(Payments(), (Journal{"credit Gold 20", "spend Xp 40", "spend ticket"}))
        << "experience and ballista experience are not credited; only experience is taken back";
}

TEST_F(ResultScreen, BelowTheTopLevelExperienceIsPaidOnceInTheDoubledPath) {
    progress.collected = {Amount("Xp", 40)};
    progress.reward = {Amount("Xp", 25)};
    purse.balance["Xp"] = 40;
    purse.tickets = 1;
    OpenAndWait();
    view->buttonTickets->Click();
    // Experience is not doubled: 40 + 25 = 65 is credited once. After taking back the 40 already
    // held, the balance is 40 + 65 - 40 = 65.
    EXPECT_EQ(Payments(), (Journal{"credit Xp 65", "spend Xp 40", "spend ticket"}));
    EXPECT_EQ(purse.balance["Xp"], 65);
}

TEST_F(ResultScreen, ATakeBackBeyondTheBalanceStopsAtZeroWithAWarning) {
    playerService.player.level.SetValue(Config().PlayerMaxLevel());
    progress.collected = {Amount("Xp", 40), Amount("Gold", 100)};
    purse.balance["Xp"] = 15; // the island spent part of it
    purse.balance["Gold"] = 100;
    purse.tickets = 1;
    OpenAndWait();
    view->buttonTickets->Click();
    // Of the 40 experience to take back only 15 are held, so 15 are spent and the balance stops at
    // zero. Gold is covered in full: 100 + 200 - 100 = 200.
    EXPECT_EQ(Payments(), (Journal{"credit Gold 200", "spend Xp 15", "spend Gold 100", "spend ticket"}));
    EXPECT_EQ(purse.balance["Xp"], 0);
    EXPECT_EQ(purse.balance["Gold"], 200);
    EXPECT_TRUE(log.Contains("the take-back of Xp is limited to the balance 15 of 40"));
}

TEST_F(ResultScreen, AResourceMissionKeepsTheTallyOfTheBattle) {
    const auto &rows = Config().GetMissionsData()->MissionsDatas;
    // The mission is looked up by its type, so the test does not depend on its place in the
    // config.
    auto row =
        std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.MissionType == "Get_X_ResOfType_Y"; });
    ASSERT_NE(row, rows.end()) << "the shipped chain holds a resource mission";
    CoinsBattle();
    progress.collected.push_back(Amount("Wood", 7));
    struct Case {
        // The first case points at the row found, the second three places past the end of the
        // table, where no mission exists.
        int32_t index;
        bool kept;
    } cases[] = {{static_cast<int32_t>(row - rows.begin()), true}, {static_cast<int32_t>(rows.size()) + 3, false}};
    for (const Case &c : cases) {
        gameData->MissionIndex = c.index;
        // A new table for each case, so the first case's tally cannot be taken for the second's.
        gameData->LastRewardCurrenciesInBattleForMissions = game::NewTable<std::string, int32_t>();
        OpenAndWait();
        view->buttonClose->Click();
        const auto &kept = gameData->LastRewardCurrenciesInBattleForMissions;
        if (!c.kept) {
            EXPECT_EQ(kept->Count(), 0u) << "no mission row, nothing kept";
            continue;
        }
        ASSERT_EQ(kept->Count(), 2u);
        // The paid 50 plus the gathered 100. Wood has no island reward, so its tally is the
        // battle's 7 alone.
        EXPECT_EQ(*kept->Find("Gold"), 150) << "the reward paid plus the battle's gains";
        EXPECT_EQ(*kept->Find("Wood"), 7);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "save"), 2) << "after the payment, and the win's raise";
    }
}

TEST_F(ResultScreen, AWinsCloseRaisesTheLevelSavesPresentsTheBorderThenLoadsTheMainLevel) {
    CoinsBattle();
    engine::SceneObject &leaderObject = scenes->CreateObject("Leader");
    auto &leader = leaderObject.AddComponent<game::CharacterView>();
    characters.leader = &leader;
    OpenAndWait();
    // Opening the screen is enough to shield the leader; no button has been pressed yet.
    EXPECT_FALSE(leader.CanBeAttacked());
    view->buttonClose->Click();
    // Raised during the click, in the running level and in the save alike, before the fade and the
    // load.
    EXPECT_EQ(sceneController.currentLevelIndex, 5);
    EXPECT_EQ(gameData->LastLevelIndex, 5);
    Seconds(0.5f);
    EXPECT_FALSE(view->IsShow());
    // The border is given the level just won, 4, although the current index is already 5.
    EXPECT_EQ(Journal(journal.end() - 2, journal.end()),
              (Journal{"ad ad_interstitial_rewardscreen_close", "border 4 won"}))
        << "the border after the fade";
    EXPECT_EQ(sceneController.loads, (std::vector<std::string>{"game_level"}));
}

TEST_F(ResultScreen, ALossKeepsTheLevelAndShowsTheNextIslandOnlyWhenItWasAlreadyReached) {
    battle.isWin = false;
    struct Row {
        bool nextReached;
        const char *border;
    } rows[] = {{false, "border 4 lost"}, {true, "border 5 lost"}};
    for (const Row &row : rows) {
        gameData->CompleteLevelStarsCount = game::NewTable<int32_t, int32_t>();
        if (row.nextReached)
            gameData->CompleteLevelStarsCount->Set(5, 2);
        OpenAndWait();
        view->buttonClose->Click();
        Seconds(0.5f);
        // Even when the border shows the next island, the loss does not raise the current level.
        EXPECT_EQ(sceneController.currentLevelIndex, 4);
        EXPECT_NE(std::find(journal.begin(), journal.end(), row.border), journal.end()) << row.border;
    }
}

TEST_F(ResultScreen, TheBattleFlowsLossOpensTheScreen) {
    // The screen listens to the battle's travel loss itself; the test does not call `Open`.
    battle.travelLose.OnNext(engine::Unit{});
    EXPECT_TRUE(view->IsShow());
    EXPECT_EQ(battle.savedStars, 1);
}

} // namespace
} // namespace battle_screens_test
