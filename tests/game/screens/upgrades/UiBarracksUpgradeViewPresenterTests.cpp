// The barracks upgrade panel on its shipped template, over a barracks entity
// made in the test: the paid button chosen by level, the price and its
// affordability, the blocking condition texts, the ticket and rewarded paths
// with their analytics, the close interstitial, and the refusals at the top.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/upgrades/UpgradePanelFakes.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingCharacterLevel.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/upgrades/ProductionAdvanceCharacterData.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RequiredBuildingData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/monetisation/FakeAds.h"
#include "game/monetisation/IAdController.h"
#include "game/monetisation/MonetisationFixture.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/CollectionUiViews.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"

#include "game/config/currencies/CurrencyFixture.h"

#include "engine/di/Scope.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "sdk/vexolt/Vexolt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace upgrades_test {
namespace {

using monetisation_test::FakeAds;

// Runs the real presenter on the shipped template, with fakes for the wallet, upgrades, ads and
// buildings. Tests set the fakes' fields, open the panel and press its buttons. What the panel
// publishes on the bus is written to the journal as text lines, which tests count by exact match.
class BarracksPanel : public screens_test::HudFixture, public ::testing::Test {
protected:
    BarracksPanel() {
        // The SDK is reached through static calls, so its state outlives a test. It is reset and
        // started here, before the presenter exists.
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        settings.rewardedAvailable = true;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        engine::SceneObject &poolRoot = scenes->CreateObject("Pools");
        sceneConfig = &poolRoot.AddComponent<game::GameSceneConfig>();
        // The pool root is set before the controller below is built from this config.
        sceneConfig->poolRoot = &poolRoot.GetTransform();
        pools = std::make_unique<game::PoolController>(*sceneConfig, Config(), sceneController, lootFactory, *scenes,
                                                       scheduler);
        // Ticket and gold come from the shipped currency table, while the amount of 1200 is the
        // test's own. Tests compare spending with the text of this price.
        wallet.ticket = Config().CurrencyData().at("Ticket");
        wallet.price = {std::make_shared<game::CurrencyAmount>(Config().CurrencyData().at("Gold"), 1200)};
        view = PlaceView<game::UiBarracksUpgradeView>("Ui/Views/UiBarracksUpgradeView");
        // The rewarded button needs its own Construct call, made here before the presenter starts
        // on the view.
        if (auto *free = view->buttonUpgradeFree.Get())
            free->Construct(Config(), scheduler, network);
        panel = &Start<game::UiBarracksUpgradeViewPresenter>(*view, container, Config(), wallet, upgrades, *pools, ads,
                                                             buildings, preferences);
        // Subscribed after the presenter has started, so the journal covers what the tests do with
        // the panel.
        subscriptions.push_back(bus.GetStream<game::SignalShowInterstitial>().Subscribe(
            [this](const game::SignalShowInterstitial &signal) { journal.push_back("ad " + signal.Place); }));
        subscriptions.push_back(bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
            [this](const game::SignalAnalyticsCustomSend &signal) {
                // The action is optional. An event with one becomes "custom_ctr show", and an
                // event without one is its bare name, such as "rewarded_offer".
                const game::EventValue *action = signal.EventData.Find("action_type");
                journal.push_back(signal.EventName + (action != nullptr ? " " + action->ToText() : ""));
            }));
        subscriptions.push_back(bus.GetStream<game::SignalStartBuildingUpgrade>().Subscribe(
            [this](const game::SignalStartBuildingUpgrade &) { journal.push_back("upgrade"); }));
    }

    // Puts the SDK back to default settings so that this fixture's choices do not reach the tests
    // that run after it.
    ~BarracksPanel() override { sdk::Vexolt::Reset({}); }

    game::GameConfig &Config() { return *services.gameConfig; }

    // A barracks at `level` whose current row has `stars` (no squad layout).
    game::GameEntity &Barracks(int32_t level, int32_t stars = 1) {
        // Each call makes a new scene object and a new entity, so a test can open several barracks
        // one after another.
        engine::SceneObject &object = scenes->CreateObject("Barracks");
        auto &building = object.AddComponent<game::BuildingView>();
        building.level = level;
        auto &barracks = object.AddComponent<game::OcProductionAdvancedCharacter>();
        // One row for each level, all with the same star count, so the current row has that count
        // whichever of them the level selects. Barracks(3, 3) makes three rows of three stars, and
        // level 0 still gets one row.
        for (int32_t i = 0; i < std::max(level, 1); ++i) {
            game::ProductionAdvanceCharacterData row;
            row.StarsCount = stars;
            barracks.productionAdvanceCharacterData.push_back(row);
        }
        game::GameEntity *entity = context.CreateEntity();
        // The building view goes on first, so the entity already has it when the production
        // component is attached.
        entity->AddBuildingView(&building);
        barracks.SetEntity(*entity);
        return *entity;
    }
    // Which paid buttons show: "normal", "hugeNormal", "huge", joined by "+".
    std::string PaidShown() const {
        std::string shown;
        // Joining the names makes two visible buttons show up as "normal+huge", which matches no
        // expected single name. With none visible the result is empty.
        auto add = [&](const engine::ObjectRef<engine::Button> &button, const char *name) {
            if (button->GameObject().ActiveSelf())
                shown += (shown.empty() ? "" : "+") + std::string(name);
        };
        add(view->buttonUpgrade, "normal");
        add(view->buttonUpgradeHugeNormal, "hugeNormal");
        add(view->buttonUpgradeHuge, "huge");
        return shown;
    }
    // Returns the first visible paid button. When none is visible it falls back to the normal one,
    // so a test can still press something and prove that nothing happens.
    engine::Button &ShownPaid() const {
        for (const auto *button : {&view->buttonUpgrade, &view->buttonUpgradeHugeNormal, &view->buttonUpgradeHuge}) {
            if ((*button)->GameObject().ActiveSelf())
                return **button;
        }
        return *view->buttonUpgrade;
    }
    // Compares whole lines, so "custom_ctr" alone would not count "custom_ctr show". A wrong
    // spelling counts as zero, which matters where a test expects zero.
    int Count(const std::string &line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
    // Read from the shipped config, so the level table in the first test moves along with the
    // data.
    int Limit() { return Config().GetAdConfigData()->UnitUpgradeRwLevelMax(); }

    // Must stay above the scope, whose initialiser uses it.
    engine::Time scopeTime;
    engine::Scope container{"Level", scopeTime};
    game::GameContext context;
    currency_test::NullLootFactory lootFactory;
    game::GameSceneConfig *sceneConfig = nullptr;
    // Built in the constructor body, because it needs the config component that is created there.
    std::unique_ptr<game::PoolController> pools;
    PanelWallet wallet;
    FakeUpgrades upgrades;
    FakeAds ads;
    monetisation_test::FakeBuildings buildings;
    engine::MemoryPreferences preferences;
    game::UiBarracksUpgradeView *view = nullptr;
    game::UiBarracksUpgradeViewPresenter *panel = nullptr;
    std::vector<std::string> journal;
    // Declared after the journal and so destroyed before it, as the handlers held here write into
    // the journal.
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(BarracksPanel, EveryFourthLevelShowsTheHugeButtonOtherwiseTheLimitChoosesNormalOrHugeNormal) {
    const int limit = Limit();
    // The table expects "normal" at the limit itself. At a multiple of 4 the huge button would win
    // and that row would be wrong.
    ASSERT_GT(limit % 4, 0) << "the shipped limit should not be a multiple of 4 for this table";
    struct Row {
        int level;
        const char *shown;
    } rows[] = {{4, "huge"},
                {8, "huge"},
                {12, "huge"},
                {limit, "normal"},
                {1, "normal"},
                {limit + 1, "hugeNormal"},
                {limit + 2, "hugeNormal"}};
    for (const Row &row : rows) {
        // Levels just above the limit can land on a multiple of 4, where the huge rule comes
        // first. With a limit of 6, level 7 is checked and level 8 is skipped, since the fixed
        // rows already cover the huge button.
        if (row.level % 4 == 0 && std::string(row.shown) != "huge")
            continue;
        panel->Open(Barracks(row.level), false);
        EXPECT_EQ(PaidShown(), row.shown) << "level " << row.level << ", limit " << limit;
    }
}

TEST_F(BarracksPanel, PaidButtonsNeedAPriceAnAffordableOneAndAnUpgradeThatMayHappen) {
    // Being too dear and being blocked are each tried alone. The last row has no price and no
    // upgrade together, as at the top level.
    struct Row {
        const char *name;
        bool hasPrice, affordable, canUpgrade, interactable;
    } rows[] = {{"affordable", true, true, true, true},
                {"too dear", true, false, true, false},
                {"blocked", true, true, false, false},
                {"at the top", false, true, false, false}};
    for (const Row &row : rows) {
        // The fakes are set before the panel opens, so that opening already sees this row's
        // answers.
        wallet.hasPrice = row.hasPrice;
        wallet.affordable = row.affordable;
        upgrades.canUpgrade = row.canUpgrade;
        panel->Open(Barracks(2), false);
        // All three buttons are checked, not only the visible one, so they must share one state.
        for (const auto *button : {&view->buttonUpgrade, &view->buttonUpgradeHugeNormal, &view->buttonUpgradeHuge})
            EXPECT_EQ((*button)->interactable, row.interactable) << row.name;
        // The two marks have separate causes: a missing price shows the first and a refused
        // upgrade the second. So "blocked" shows only the second, and "at the top" shows both.
        EXPECT_EQ(view->maxRankRoot->ActiveSelf(), !row.hasPrice) << row.name;
        EXPECT_EQ(view->maxLvlRoot->ActiveSelf(), !row.canUpgrade) << row.name;
    }
}

TEST_F(BarracksPanel, APaidUpgradeSignalsSpendsWithSoundRequestsTheAdAndReopensAfterTheUpgrade) {
    game::GameEntity &barracks = Barracks(2);
    panel->Open(barracks, false);
    // Opening writes lines of its own. Clearing them makes the front line the first effect of the
    // click, which must be the upgrade signal.
    journal.clear();
    ShownPaid().Click();
    EXPECT_EQ(journal.front(), "upgrade");
    EXPECT_EQ(wallet.spent, (std::vector<std::string>{wallet.price.front()->ToString() + " with sound"}));
    EXPECT_EQ(Count("ad ad_interstitial_event_building_upgraded"), 1);
    EXPECT_TRUE(view->IsShow()) << "the panel stays open";
    panel->Close();
    // The click has already asked for its own interstitial, and closing must not add a second one.
    EXPECT_EQ(Count("ad ad_interstitial_ui_barrack_close"), 0) << "no close interstitial after an upgrade";
}

// Closes once through the button and once by a direct call. The count of one shows that the second
// close, on a hidden panel, asks for nothing.
TEST_F(BarracksPanel, ClosingWithoutAnUpgradeRequestsTheCloseInterstitialOnce) {
    panel->Open(Barracks(2), false);
    Seconds(1.0f);
    view->buttonClose->Click();
    Seconds(0.5f);
    panel->Close(); // already hidden
    EXPECT_EQ(Count("ad ad_interstitial_ui_barrack_close"), 1);
}

TEST_F(BarracksPanel, AtTheTopOrBlockedNothingUpgradesOrSpendsWhateverButtonIsPressed) {
    game::GameEntity &barracks = Barracks(6);
    panel->Open(barracks, false); // a priced open stores the building and its price
    // From here the fakes refuse, but the panel has already seen a price for this building. The
    // second open must not let that earlier price be spent.
    upgrades.canUpgrade = false;
    wallet.hasPrice = false;
    // A ticket is in hand, so the ticket button has something it could wrongly take.
    wallet.tickets = 1;
    panel->Open(barracks, true);
    journal.clear();
    // Called directly, which passes by the buttons and their interactable flag. The refusal
    // therefore has to come from the presenter itself.
    panel->ButtonUpgrade();
    ShownPaid().Click();
    view->buttonUpgradeTickets->Click();
    EXPECT_EQ(Count("upgrade"), 0);
    EXPECT_TRUE(wallet.spent.empty());
    EXPECT_EQ(wallet.tickets, 1);
    EXPECT_TRUE(ads.rewarded.empty());
}

TEST_F(BarracksPanel, WithATicketTheTicketButtonShowsCountsNoOfferAndSpendsExactlyOne) {
    wallet.tickets = 2;
    panel->Open(Barracks(2), false);
    EXPECT_TRUE(view->buttonUpgradeTickets->GameObject().ActiveSelf());
    EXPECT_FALSE(view->buttonUpgradeFree->GameObject().ActiveSelf());
    EXPECT_EQ(Count("custom_ctr show"), 0);
    EXPECT_EQ(Count("rewarded_offer"), 0) << "a ticket is held";
    view->buttonUpgradeTickets->Click();
    EXPECT_EQ(wallet.tickets, 1);
    EXPECT_EQ(Count("upgrade"), 1);
    // The fake wallet notes tickets and prices in the same list, so a price taken as well would
    // show up as a second entry.
    EXPECT_TRUE(wallet.spent == std::vector<std::string>{"ticket"}) << "free: no price spent";
}

TEST_F(BarracksPanel, TheOfferIsCountedOnEveryOpenWithTheRewardedButtonAndNoHugeOneAndPaysOnlyAfterAGoodAd) {
    // No ticket is set here, so the rewarded button is offered in place of the ticket one.
    panel->Open(Barracks(1), false);
    EXPECT_EQ(PaidShown(), "normal");
    EXPECT_EQ(Count("rewarded_offer"), 1);
    EXPECT_EQ(Count("custom_ctr show"), 1);
    // Opening alone writes both the show and the click line; no button has been pressed yet.
    EXPECT_EQ(Count("custom_ctr click"), 1);
    EXPECT_EQ(game::AnalyticsCounters::GetAdShowCount(preferences, "ad_rewarded_upgrade_building_level"), 1);

    view->buttonUpgradeFree->Button->Click();
    EXPECT_EQ(Count("custom_ctr claim"), 1);
    // Fatal, because the next steps call the callback that this request leaves in the fake. The
    // test decides when the ad ends and whether it went well.
    ASSERT_EQ(ads.rewarded, (std::vector<std::string>{"ad_rewarded_upgrade_building_level"}));
    EXPECT_EQ(Count("custom_ctr income"), 0) << "income waits for the ad";
    // The ad fails: no upgrade follows, and the panel must accept another try.
    ads.pending(false);
    EXPECT_EQ(Count("upgrade"), 0);

    view->buttonUpgradeFree->Button->Click();
    ads.pending(true);
    // One in total over both tries, so the failed ad brought no income line.
    EXPECT_EQ(Count("custom_ctr income"), 1);
    EXPECT_EQ(Count("upgrade"), 1);
    EXPECT_TRUE(wallet.spent.empty());
    // The re-open after the upgrade counts the offer again.
    EXPECT_EQ(Count("custom_ctr show"), 2);
    EXPECT_EQ(game::AnalyticsCounters::GetAdShowCount(preferences, "ad_rewarded_upgrade_building_level"), 2);

    // Level 4 is a multiple of 4 and shows the huge button, so the count stays at the two opens
    // before it.
    panel->Open(Barracks(4), false);
    EXPECT_EQ(Count("custom_ctr show"), 2) << "no offer beside the huge button";
}

TEST_F(BarracksPanel, TheConditionNamesTheRequiredBuildingOrTheCharacterLevel) {
    struct Row {
        const char *name;
        bool characterLevel;
        const char *caption;
        bool star;
    } rows[] = {{"castle", true, "text of general_need text of general_level", true},
                {"sawmill", false, "text of general_need building_caption_ text of general_lvl 3", false}};
    for (const Row &row : rows) {
        engine::SceneObject &object = scenes->CreateObject(row.name);
        auto &required = object.AddComponent<game::BuildingView>();
        // This component on the required building is what separates the two cases: with it the
        // caption speaks of a level and the star icon shows, without it the caption names the
        // building.
        if (row.characterLevel)
            object.AddComponent<game::OcBuildingCharacterLevel>();
        // Filed under the same name that SetBuildingId gets below, which is how the panel finds
        // the required building.
        buildings.views[row.name] = &required;
        upgrades.canUpgrade = false;
        // The required level 3 appears in a different place in each case: at the end of the
        // sawmill's caption, but in the separate number field beside the star for the castle.
        upgrades.required = std::make_unique<game::RequiredBuildingData>(nullptr, 3);
        upgrades.required->SetBuildingId(row.name);
        panel->Open(Barracks(2), false);
        game::UiConditionBarracksView &condition = *view->uiConditionBarracksView;
        EXPECT_EQ(condition.textCaption->GetText(), row.caption) << row.name;
        EXPECT_EQ(condition.rootIconLevelStar->ActiveSelf(), row.star) << row.name;
        if (row.star) {
            EXPECT_EQ(condition.textLevelNumber->GetText(), "3") << row.name;
        }
        // A refused upgrade with a price still set is a condition to meet, not the top rank.
        EXPECT_FALSE(view->maxRankRoot->ActiveSelf()) << row.name;
    }
}

TEST_F(BarracksPanel, StarsComeBackHalfASecondApartAfterAnUpgrade) {
    game::GameEntity &barracks = Barracks(3, 3);
    panel->Open(barracks, false);
    EXPECT_EQ(view->collectionStars->GetItems().size(), 3u) << "all at once on a plain open";
    ShownPaid().Click();
    Frame();
    EXPECT_EQ(view->collectionStars->GetItems().size(), 1u) << "the first star at once";
    // The extra 0.05 seconds carries the clock just past the moment the star is due. It still
    // counts in the next wait, which needs no margin of its own: with a duration of 0.5 the checks
    // fall at about 0.55 and 1.05 seconds, for stars due at 0.5 and 1.0.
    Seconds(view->starShowDuration + 0.05f);
    EXPECT_EQ(view->collectionStars->GetItems().size(), 2u);
    Seconds(view->starShowDuration);
    EXPECT_EQ(view->collectionStars->GetItems().size(), 3u);
}

} // namespace
} // namespace upgrades_test
