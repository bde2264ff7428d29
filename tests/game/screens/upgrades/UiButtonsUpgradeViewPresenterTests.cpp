// The production building's upgrade panel on its shipped template, over a
// building made in the test: which button may act for which balance and
// rules, the refusals of a blocked building, the order of signal, spend and
// interstitial, the rewarded path and the close rules.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/upgrades/UpgradePanelFakes.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/monetisation/FakeAds.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/UiButtonsUpgradeViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace upgrades_test {
namespace {

// Every test shares one journal: the wallet writes its spends there, and the three bus
// subscriptions add interstitials, analytics events and upgrade signals. Since all of them append
// to the same vector, a test can compare the order of effects from different sources and not just
// their number. A test sets the fakes first, opens the panel on an entity made by Building(), then
// works it through the view's buttons.
class ButtonsPanel : public screens_test::HudFixture, public ::testing::Test {
protected:
    ButtonsPanel() {
        // A test that wants another price replaces this list before it calls Open. The 1200 is
        // also the figure that the blocked building test reads back in its short form, "1.2K".
        wallet.price = {Amount("Gold", 1200)};
        wallet.journal = &journal;
        view = PlaceView<game::UiButtonsUpgradeView>("Ui/Views/UiButtonsUpgradeView");
        // Tests go on changing the wallet, the ads and the upgrade rules after this point and
        // expect the running presenter to see the new values at its next Open or click.
        panel = &Start<game::UiButtonsUpgradeViewPresenter>(*view, wallet, ads, upgrades);
        subscriptions.push_back(bus.GetStream<game::SignalShowInterstitial>().Subscribe(
            [this](const game::SignalShowInterstitial &signal) { journal.push_back("ad " + signal.Place); }));
        subscriptions.push_back(bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
            [this](const game::SignalAnalyticsCustomSend &signal) { journal.push_back(signal.EventName); }));
        subscriptions.push_back(bus.GetStream<game::SignalStartBuildingUpgrade>().Subscribe(
            [this](const game::SignalStartBuildingUpgrade &) { journal.push_back("upgrade"); }));
    }

    game::CurrencyAmountPtr Amount(const std::string &id, int32_t units) {
        return std::make_shared<game::CurrencyAmount>(services.gameConfig->CurrencyData().at(id), units);
    }

    // A building at `level` with its upgrade zone; with `maxUnits`, a soldier producer.
    game::GameEntity &Building(int32_t level, std::vector<int32_t> maxUnits = {}) {
        // The zone gets an object of its own below the building, so that a test can switch the
        // zone off while the building stays active.
        engine::SceneObject &object = scenes->CreateObject("Building");
        auto &building = object.AddComponent<game::BuildingView>();
        building.level = level;
        engine::SceneObject &zoneObject = scenes->CreateObject("UpgradeZone");
        zoneObject.GetTransform().SetParent(&object.GetTransform(), false);
        auto &trigger = object.AddComponent<game::OcUpgradeTrigger>();
        trigger.upgradeTriggerZone = &zoneObject.AddComponent<game::TriggerZone>();
        // Each call moves this pointer, so after two buildings it means the zone of the later one.
        zone = &zoneObject;
        game::GameEntity *entity = context.CreateEntity();
        entity->AddBuildingView(&building);
        entity->AddUpgradeTrigger(&trigger);
        // With an empty list no production component is added at all, and this is what makes the
        // panel fall back to showing the level as its stat.
        if (!maxUnits.empty()) {
            auto &production = object.AddComponent<game::OcProductionCharacter>();
            production.maxUnits = maxUnits;
            production.SetEntity(*entity);
        }
        return *entity;
    }

    // Only whole lines match, so the caller has to give the prefix too, such as "ad " before the
    // place of an interstitial.
    int Count(const std::string &line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
    bool MarkerShown() const { return view->maxLevelGameObject->ActiveSelf(); }

    game::GameContext context;
    PanelWallet wallet;
    FakeUpgrades upgrades;
    monetisation_test::FakeAds ads;
    game::UiButtonsUpgradeView *view = nullptr;
    game::UiButtonsUpgradeViewPresenter *panel = nullptr;
    engine::SceneObject *zone = nullptr;
    std::vector<std::string> journal;
    // Declared after the journal and therefore destroyed before it, so the handles go while the
    // vector their callbacks write to still exists.
    std::vector<engine::Subscription> subscriptions;
};

// The first two flags are what the fakes are told, the last two say which button must then be
// usable. Rows are filled by position and all four are bools, so a swapped pair would still
// compile.
struct ButtonsRow {
    const char *name;
    bool affordable, canUpgrade;
    bool paid, free;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ButtonsRow &row, std::ostream *out) {
    *out << row.name;
}

class ButtonsPanelTable : public ButtonsPanel, public ::testing::WithParamInterface<ButtonsRow> {};

TEST_P(ButtonsPanelTable, EachButtonActsOnlyWhenTheRulesAndForThePaidOneTheBalanceAllow) {
    const ButtonsRow &row = GetParam();
    // Both answers are set before Open because the button states are checked straight after it,
    // with no refresh in between.
    wallet.affordable = row.affordable;
    upgrades.canUpgrade = row.canUpgrade;
    panel->Open(Building(2), false);
    EXPECT_EQ(view->buttonUpgrade->interactable, row.paid);
    EXPECT_EQ(view->buttonUpgradeFree->interactable, row.free);
    EXPECT_EQ(MarkerShown(), !row.canUpgrade);

    // Opening can write lines of its own, such as the rewarded offer, which must not mix with what
    // the clicks cause.
    journal.clear();
    view->buttonUpgrade->Click();
    view->buttonUpgradeFree->Click();
    // The free button only asks for an ad, and the upgrade follows when the test answers it. In
    // the blocked rows no ad was asked for, so there is no callback to answer.
    if (!ads.rewarded.empty())
        ads.pending(true);
    // In the first row both buttons work, giving two upgrades but one spend. In the "too_dear" row
    // only the free one counts, giving one upgrade and no spend.
    EXPECT_EQ(Count("upgrade"), (row.paid ? 1 : 0) + (row.free ? 1 : 0));
    EXPECT_EQ(wallet.spent.size(), row.paid ? 1u : 0u);
}

// The four rows are all the combinations of the two inputs: the free button follows the rules
// alone, the paid one needs the balance as well. The row's name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, ButtonsPanelTable,
                         ::testing::Values(ButtonsRow{"affordable_upgradable", true, true, true, true},
                                           ButtonsRow{"too_dear", false, true, false, true},
                                           ButtonsRow{"blocked", true, false, false, false},
                                           ButtonsRow{"blocked_and_too_dear", false, false, false, false}),
                         [](const ::testing::TestParamInfo<ButtonsRow> &info) { return info.param.name; });

TEST_F(ButtonsPanel, ABlockedBuildingShowsPriceMarkerAndLevelAndNoWayUpgradesIt) {
    upgrades.canUpgrade = false;
    // The level label must show this required 4, which differs from both the building's own level
    // 2 and the next level 3.
    upgrades.required = std::make_unique<game::RequiredBuildingData>(nullptr, 4);
    panel->Open(Building(2), false);
    EXPECT_EQ(view->currencyView->textAmount->GetText(), "1.2K");
    EXPECT_TRUE(MarkerShown());
    EXPECT_EQ(view->textLevelNumber->GetText(), "4");

    // The capture starts after Open, so the two warnings counted below belong to the two refused
    // attempts, one for each button.
    engine::LogCapture log;
    journal.clear();
    // Calling the handler directly goes round the disabled button and tests the presenter's own
    // check.
    panel->ButtonUpgrade();
    view->buttonUpgradeFree->interactable = true; // even a button left on refuses
    view->buttonUpgradeFree->Click();
    EXPECT_TRUE(journal.empty()) << "no signal, spend or interstitial";
    EXPECT_TRUE(ads.rewarded.empty()) << "no ad for a blocked building";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(ButtonsPanel, WithoutAnUpgradeRowNothingOpensAndAnOpenPanelClosesWithItsInterstitialOnlyWithoutAnUpgrade) {
    // Having no price is how the fake wallet says that there is no upgrade row for the building.
    wallet.hasPrice = false;
    panel->Open(Building(5), false);
    EXPECT_FALSE(view->IsShow());
    EXPECT_EQ(Count("ad ad_interstitial_ui_barrack_close"), 0) << "nothing was open";

    wallet.hasPrice = true;
    game::GameEntity &building = Building(2);
    panel->Open(building, false);
    wallet.hasPrice = false;
    // The same call that would refresh an open panel closes it once the price is gone, and this
    // close does fire the interstitial.
    panel->Open(building, false);
    Seconds(0.5f);
    EXPECT_FALSE(view->IsShow());
    EXPECT_EQ(Count("ad ad_interstitial_ui_barrack_close"), 1);

    wallet.hasPrice = true;
    panel->Open(building, false);
    view->buttonUpgrade->Click();
    wallet.hasPrice = false; // the top level reached
    panel->Open(building, true);
    Seconds(0.5f);
    EXPECT_FALSE(view->IsShow());
    // The journal is not cleared in this test, so the 1 is still the line from the close before.
    EXPECT_EQ(Count("ad ad_interstitial_ui_barrack_close"), 1) << "no close interstitial after an upgrade";
}

TEST_F(ButtonsPanel, ATwoCurrencyPriceShowsTheFirstAndIsSpentWholeAfterTheSignal) {
    wallet.price = {Amount("Gold", 300), Amount("Wood", 40)};
    panel->Open(Building(2), false);
    EXPECT_EQ(view->currencyView->textAmount->GetText(), "300");
    EXPECT_EQ(view->currencyView->icon->sprite, services.gameConfig->CurrencyData().at("Gold")->Icon());
    // After this the comparison below covers the whole list: any extra line, or a spend ahead of
    // the signal, fails the test.
    journal.clear();
    view->buttonUpgrade->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"upgrade", "spend Gold : 300", "spend Wood : 40",
                                                 "ad ad_interstitial_event_building_upgraded"}));
    EXPECT_TRUE(view->IsShow()) << "the zone is still shown: the panel refreshes";
}

TEST_F(ButtonsPanel, AnUpgradeThatHidesTheZoneClosesThePanelSilently) {
    game::GameEntity &building = Building(2);
    panel->Open(building, false);
    // The zone goes off while the upgrade signal is being handled, so the presenter finds it
    // hidden when it goes on after the click. With the zone left on, as in the test before, the
    // panel stays open.
    subscriptions.push_back(bus.GetStream<game::SignalStartBuildingUpgrade>().Subscribe(
        [this](const game::SignalStartBuildingUpgrade &) { zone->SetActive(false); }));
    view->buttonUpgrade->Click();
    Seconds(0.5f);
    EXPECT_FALSE(view->IsShow());
    EXPECT_EQ(Count("ad ad_interstitial_ui_barrack_close"), 0);
}

TEST_F(ButtonsPanel, AFreeUpgradeWaitsForAGoodAdAndSpendsNothing) {
    panel->Open(Building(2), false);
    journal.clear();
    view->buttonUpgradeFree->Click();
    // An assertion that stops the test, because the next line calls the callback that exists only
    // if an ad was requested.
    ASSERT_EQ(ads.rewarded, (std::vector<std::string>{"ad_rewarded_upgrade_building_level"}));
    ads.pending(false);
    EXPECT_TRUE(journal.empty()) << "a failed ad changes nothing";

    // The failed ad must leave the button usable, so the same opening can ask for a second ad.
    view->buttonUpgradeFree->Click();
    ads.pending(true);
    EXPECT_EQ(Count("upgrade"), 1);
    EXPECT_TRUE(wallet.spent.empty());
    EXPECT_EQ(Count("ad ad_interstitial_event_building_upgraded"), 0);

    ads.available = false;
    view->buttonUpgradeFree->Click();
    // The two requests are the failed and the good one from above. A third entry would mean that
    // the click had asked for an ad although none was ready.
    EXPECT_EQ(ads.rewarded.size(), 2u) << "no ad ready: the click does nothing";
}

TEST_F(ButtonsPanel, TheRewardedOfferIsSentOnShowOnlyWithoutATicket) {
    wallet.tickets = 1;
    game::GameEntity &building = Building(2);
    panel->Open(building, false);
    EXPECT_EQ(Count("rewarded_offer"), 0);
    // The panel is closed first so that the next Open is a new showing and not a refresh of an
    // open panel.
    panel->Close();
    Seconds(0.5f);
    wallet.tickets = 0;
    panel->Open(building, false);
    EXPECT_EQ(Count("rewarded_offer"), 1);
}

TEST_F(ButtonsPanel, TheStatIsMaxUnitsForASoldierProducerElseTheLevel) {
    // Levels count from 1, so level 2 reads the second entry of the list, 5, as the current stat
    // and the third, 8, as the next one.
    panel->Open(Building(2, {3, 5, 8}), false);
    EXPECT_EQ(view->statCaption->GetText(), "Max units");
    EXPECT_EQ(view->statCurrent->GetText(), "5");
    EXPECT_EQ(view->statNext->GetText(), "8");
    // The panel is still open from the soldier producer, so the caption and both numbers have to
    // be rewritten for a building of another kind.
    panel->Open(Building(2), false);
    EXPECT_EQ(view->statCaption->GetText(), "Level");
    EXPECT_EQ(view->statCurrent->GetText(), "2");
    EXPECT_EQ(view->statNext->GetText(), "3");
}

} // namespace
} // namespace upgrades_test
