// The market's sell panel on its shipped template, followed through the
// market zone's streams: the credit at the row's rate, the rows' markers,
// one published exchange per sale, the close interstitial and a row whose
// currency is unknown.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/upgrades/UpgradePanelFakes.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/IResourceExchangerAddedReactiveSystem.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/UiItemSellViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace upgrades_test {
namespace {

// The panel is driven as in the game, by a market entity sent through the zone's activate stream,
// and its rows come from the exchange data on that entity. Wallet operations, saves, interstitials
// and published exchanges all go to one journal, so a sale can be checked as one ordered list. A
// balance can be written directly before opening, while a change to an open panel goes through the
// wallet's Change(), which makes the panel refresh.
class MarketPanel : public screens_test::HudFixture, public ::testing::Test {
protected:
    MarketPanel() {
        wallet.journal = &journal;
        wallet.config = services.gameConfig.get();
        view = PlaceView<game::UiItemSellView>("Ui/Views/UiItemSellView");
        panel = &Start<game::UiItemSellViewPresenter>(*view, zone, wallet);
        subscriptions.push_back(bus.GetStream<game::SignalShowInterstitial>().Subscribe(
            [this](const game::SignalShowInterstitial &signal) { journal.push_back("ad " + signal.Place); }));
        subscriptions.push_back(bus.GetStream<game::SignalSaveGame>().Subscribe(
            [this](const game::SignalSaveGame &) { journal.push_back("save"); }));
        // The stream belongs to the presenter, so this can only follow its creation. Each exchange
        // is written with both amounts, such as "exchanged Wood : 7 for Gold : 14".
        subscriptions.push_back(panel->OnExchange().Subscribe([this](const game::CurrencyExchangeData &data) {
            journal.push_back("exchanged " + data.SpendCurrency->ToString() + " for " + data.AddCurrency->ToString());
        }));
    }

    game::GameEntity &Market(std::vector<game::ResourceExchangeData> rows) {
        // This object name is the one that appears in the error for a bad row.
        engine::SceneObject &object = scenes->CreateObject("Market");
        auto &market = object.AddComponent<game::OcResourceExchanger>();
        // The ids are taken as plain strings and not checked here, which lets a test hand the
        // panel a currency that does not exist.
        market.resourceExchangeData = std::move(rows);
        game::GameEntity &entity = *context.CreateEntity();
        entity.AddResourceExchanger(&market);
        return entity;
    }
    // The index counts the rows that were built. A row left out for an unknown currency has no
    // index, so those after it move up.
    game::UiItemSellItemView &Row(size_t index) const { return *view->collectionUiItemSellItems->GetItems().at(index); }

    game::GameContext context;
    BalanceWallet wallet;
    ZoneStreams<game::IResourceExchangerAddedReactiveSystem> zone;
    game::UiItemSellView *view = nullptr;
    game::UiItemSellViewPresenter *panel = nullptr;
    std::vector<std::string> journal;
    std::vector<engine::Subscription> subscriptions;
};

// Holds the rate and the amount held, the two credits the row must show before the sale, and the
// complete journal expected from one click.
struct SaleRow {
    const char *name;
    float rate;
    int32_t held;
    const char *shown, *shownDoubled;
    std::vector<std::string> journal;
};

void PrintTo(const SaleRow &row, std::ostream *out) {
    *out << row.name;
}

class MarketSales : public MarketPanel, public ::testing::WithParamInterface<SaleRow> {};

TEST_P(MarketSales, ASaleTakesTheWholeHeldAmountCreditsTheTruncatedRateAndLeavesTheRowEmpty) {
    const SaleRow &sale = GetParam();
    // Written straight into the balance, since the panel is not open yet and reads it on opening.
    wallet.balance["Wood"] = sale.held;
    zone.activate.OnNext(&Market({{"Wood", "Gold", sale.rate}}));
    game::UiItemSellItemView &row = Row(0);
    EXPECT_EQ(row.targetCurrency->textAmount->GetText(), sale.shown);
    // The reward credit is doubled after the truncation: one wood at 0.5 gives 0 and twice that is
    // "0", while doubling first would have shown "1".
    EXPECT_EQ(row.targetCurrencyReward->textAmount->GetText(), sale.shownDoubled);
    // What counts is the wood held and not the credit, so the row is usable even where the sale
    // would bring 0 gold.
    EXPECT_TRUE(row.buttonExchange->interactable);
    journal.clear();
    row.buttonExchange->Click();
    EXPECT_EQ(journal, sale.journal);
    EXPECT_EQ(wallet.balance["Wood"], 0);
    // The same row is read again without reopening, so the sale itself must have refreshed it.
    EXPECT_EQ(row.targetCurrency->textAmount->GetText(), "0");
    EXPECT_FALSE(row.buttonExchange->interactable);
    EXPECT_TRUE(row.buttonExchangeEmpty->ActiveSelf());
    EXPECT_TRUE(row.buttonExchangeRewardEmpty->ActiveSelf());
}

// Seven wood at 2.0 bring 14 gold. One wood at 0.5 is truncated to 0: the wood is still taken, the
// game saved and the exchange published, but there is no "add" line because nothing is credited.
INSTANTIATE_TEST_SUITE_P(, MarketSales,
                         ::testing::Values(SaleRow{"rate_2_seven_wood",
                                                   2.0f,
                                                   7,
                                                   "14",
                                                   "28",
                                                   {"spend Wood : 7 with sound", "add Gold : 14", "save",
                                                    "exchanged Wood : 7 for Gold : 14"}},
                                           SaleRow{"rate_half_one_wood",
                                                   0.5f,
                                                   1,
                                                   "0",
                                                   "0",
                                                   {"spend Wood : 1 with sound", "save",
                                                    "exchanged Wood : 1 for Gold : 0"}}),
                         [](const ::testing::TestParamInfo<SaleRow> &info) { return info.param.name; });

TEST_F(MarketPanel, NothingHeldDisablesTheRowAndBothMarkersShow) {
    zone.activate.OnNext(&Market({{"Wood", "Gold", 2.0f}, {"Stone", "Gold", 3.0f}}));
    // Only stone arrives, after the panel has opened: 2 at a rate of 3 shows a credit of "6",
    // while the wood row must stay disabled.
    wallet.Change("Stone", 2);
    EXPECT_FALSE(Row(0).buttonExchange->interactable);
    EXPECT_FALSE(Row(0).buttonExchangeReward->interactable);
    EXPECT_TRUE(Row(0).buttonExchangeEmpty->ActiveSelf());
    EXPECT_TRUE(Row(1).buttonExchange->interactable) << "a balance change refreshes the shown rows";
    EXPECT_EQ(Row(1).targetCurrency->textAmount->GetText(), "6");
    // The balance change above may have left lines, and the two clicks must add none.
    journal.clear();
    Row(0).buttonExchange->Click();
    Row(1).buttonExchangeReward->Click();
    EXPECT_TRUE(journal.empty()) << "a disabled row and the reward button do nothing";
}

// Covers a close by the button and one by the zone's deactivation. The total of 2 means one
// interstitial for each hide.
TEST_F(MarketPanel, EveryHideFiresTheMarketCloseInterstitial) {
    zone.activate.OnNext(&Market({{"Wood", "Gold", 2.0f}}));
    view->buttonClose->Click();
    Seconds(0.5f);
    zone.activate.OnNext(&Market({{"Wood", "Gold", 2.0f}}));
    Seconds(0.6f);
    zone.deactivate.OnNext(nullptr);
    Seconds(0.5f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ad ad_interstitial_ui_market_close"), 2);
    EXPECT_FALSE(view->IsShow());
}

TEST_F(MarketPanel, ARowWithAnUnknownCurrencyIsLeftOutAndLogged) {
    // The capture has to start before the activation, because the rows are checked and the errors
    // logged while the panel opens.
    engine::LogCapture log;
    zone.activate.OnNext(&Market({{"Wood", "Gold", 2.0f}, {"Sand", "Gold", 1.0f}, {"Stone", "", 1.0f}}));
    EXPECT_EQ(view->collectionUiItemSellItems->GetItems().size(), 1u);
    // One error for each row left out. The wood row beside them is built as usual, so a bad row
    // does not stop the others.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("the market Market sells Sand for Gold"));
}

} // namespace
} // namespace upgrades_test
