#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyConverterView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiInteractView.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace screens_test {
namespace {

class WorldCanvasTest : public ScreensFixture, public ::testing::Test {
protected:
    static float IconScale(const game::UiCurrencyView &counter) { return counter.icon->GetTransform().LocalScale().x; }
};

TEST_F(WorldCanvasTest, TheTradeTentWritesShortAmounts) {
    auto *tent = PlaceView<game::UiBuildingMarketCapacityView>(game::ui_templates::BuildingMarketCapacityView);
    ASSERT_NE(tent, nullptr);
    ASSERT_NE(tent->collectionNeedUpgradeCurrencyView.Get(), nullptr);
    game::UiCurrencyView *counter = tent->collectionCurrencyView->AddItem();
    ASSERT_NE(counter, nullptr);
    const std::vector<std::pair<int32_t, std::string>> rows = {{999, "999"}, {1500, "1.5K"}, {1000, "1K"}};
    for (const auto &[count, text] : rows) {
        tent->UpdatePricesInCanvas(*counter, count);
        EXPECT_EQ(counter->textAmount->GetText(), text) << count;
        EXPECT_TRUE(counter->PunchScaleTween.IsActive()) << count;
    }
}

TEST_F(WorldCanvasTest, TheConverterWritesItsMaximumToo) {
    auto *converter = PlaceView<game::UiCurrencyConverterView>(game::ui_templates::CurrencyConverterView);
    ASSERT_NE(converter, nullptr);
    ASSERT_NE(converter->converterOnView.Get(), nullptr);
    ASSERT_NE(converter->converterOffView.Get(), nullptr);
    game::UiCurrencyView *counter = converter->collectionCurrencyView->AddItem();
    ASSERT_NE(counter, nullptr);
    converter->UpdatePricesInCanvas(*counter, 12, 1500);
    EXPECT_EQ(counter->textAmount->GetText(), "12");
    ASSERT_NE(counter->textMaximum.Get(), nullptr);
    EXPECT_EQ(counter->textMaximum->GetText(), "1.5K");
}

TEST_F(WorldCanvasTest, TwoQuickUpdatesEndAtScaleOneAndNeverPassThePunch) {
    auto *tent = PlaceView<game::UiBuildingMarketCapacityView>(game::ui_templates::BuildingMarketCapacityView);
    ASSERT_NE(tent, nullptr);
    game::UiCurrencyView *counter = tent->collectionCurrencyView->AddItem();
    ASSERT_NE(counter, nullptr);
    float largest = 0.0f;
    tent->UpdatePricesInCanvas(*counter, 3);
    for (int frame = 0; frame < 5; ++frame) {
        Frame(0.01f);
        largest = std::max(largest, IconScale(*counter));
    }
    tent->UpdatePricesInCanvas(*counter, 4);
    EXPECT_EQ(IconScale(*counter), 1.0f) << "the new punch starts from scale 1";
    for (int frame = 0; frame < 30; ++frame) {
        Frame(0.01f);
        largest = std::max(largest, IconScale(*counter));
    }
    EXPECT_GT(largest, 1.0f) << "it did punch";
    EXPECT_LE(largest, 1.1f + 1e-4f);
    EXPECT_FLOAT_EQ(IconScale(*counter), 1.0f);
    EXPECT_FALSE(counter->PunchScaleTween.IsActive());
}

TEST_F(WorldCanvasTest, EveryWorldViewFindsItsParts) {
    auto *dispose = PlaceView<game::UiResourcesDisposeView>(game::ui_templates::ResourcesDisposeView);
    ASSERT_NE(dispose, nullptr);
    EXPECT_TRUE(dispose->rootIsEmpty && dispose->rootInventory && dispose->textCurrencyExchangeCount &&
                dispose->imageCurrencyExchange && dispose->inventoryResourcesGridLayout &&
                dispose->inventoryResourcesHorizontalLayout && dispose->collectionCurrencyViewIsInventory);
    auto *trade = PlaceView<game::UiMarketTradeView>(game::ui_templates::MarketTradeView);
    ASSERT_NE(trade, nullptr);
    EXPECT_TRUE(trade->isOkRoot && trade->isErrorRoot && trade->imageProgress && trade->currencyView &&
                trade->currencyViewError && trade->currencyView->icon && trade->currencyViewError->textAmount);
    auto *capacity = PlaceView<game::UiBuildingCapacityView>(game::ui_templates::BuildingCapacityView);
    ASSERT_NE(capacity, nullptr);
    EXPECT_TRUE(capacity->iconCurrency && capacity->imageProgress && capacity->isFullRoot && capacity->isOnRoot);
    auto *stock = PlaceView<game::UiStockErrorView>(game::ui_templates::StockErrorView);
    auto *storage = PlaceView<game::UiStorageErrorView>(game::ui_templates::StorageErrorView);
    ASSERT_TRUE(stock && storage);
    EXPECT_TRUE(stock->icon && storage->caption);
    EXPECT_FALSE(stock->GameObject().ActiveSelf()) << "error marks start hidden";
    auto *order = PlaceView<game::UiBotOrderView>(game::ui_templates::BotOrderView);
    auto *progress = PlaceView<game::UiTradeProgressView>(game::ui_templates::TradeProgressView);
    ASSERT_TRUE(order && progress);
    EXPECT_TRUE(order->currencyView && progress->imageProgress);
    EXPECT_NE(PlaceView<game::UiBuildingFullWarningView>(game::ui_templates::BuildingFullWarningView), nullptr);
    auto *interact = PlaceView<game::UiInteractView>(game::ui_templates::InteractView);
    ASSERT_NE(interact, nullptr);
    EXPECT_NE(interact->imageProgress.Get(), nullptr);
}

} // namespace
} // namespace screens_test
