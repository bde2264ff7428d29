/*
 * Checks a currency counter that adds up payments against a price, publishes the paid fraction and
 * shows it in an optional fill image. A table runs the arithmetic through edge cases, and separate
 * tests cover resetting, a missing icon and a payment delivered by flying loot pieces. In the
 * flight test the controller sets the piece counts on the counter, while the arrival callback does
 * the paying. Progress and landing are therefore separate states: IsFull is about the amount paid,
 * IsCompleted about pieces still in the air.
 */
#include "game/screens/common/UiCurrencyView.h"

#include "game/config/currencies/LootFixture.h"
#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace screens_test {
namespace {

// One table row: a price, the payments made in order, and the state expected after the last of
// them. The published list holds one value per payment.
struct CounterCase {
    const char *name;
    const char *templatePath;
    int32_t maximum;
    std::vector<int32_t> payments;
    float progress;
    bool isFull;
    int32_t remaining;
    std::vector<float> published;
    float fill; // -1: the template has no fill image
};

// GoogleTest finds this overload by argument type and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const CounterCase &row, std::ostream *out) {
    *out << row.name;
}

class CounterTable : public ScreensFixture, public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterTable, PublishesProgressAndAnswersAsPaid) {
    const CounterCase &c = GetParam();
    auto *counter = PlaceView<game::UiCurrencyView>(c.templatePath);
    ASSERT_NE(counter, nullptr);
    std::vector<float> published;
    // Subscribed before the maximum is set, so a value published by SetMaxProgress would show up
    // as an extra entry.
    counter->OnSetProgress().Subscribe([&](float value) { published.push_back(value); });
    counter->SetMaxProgress(c.maximum);
    for (int32_t payment : c.payments)
        counter->IncrementProgress(payment);

    EXPECT_FLOAT_EQ(counter->Progress(), c.progress);
    EXPECT_EQ(counter->IsFull(), c.isFull);
    EXPECT_TRUE(counter->IsCompleted()) << "no piece in flight";
    EXPECT_EQ(counter->Remaining(), c.remaining);
    EXPECT_EQ(published, c.published);
    // A negative fill marks a template without the image, which must then be null; the counter
    // still has to count and publish without it.
    if (c.fill < 0.0f) {
        EXPECT_EQ(counter->imageProgress.Get(), nullptr);
    } else {
        ASSERT_NE(counter->imageProgress.Get(), nullptr);
        EXPECT_FLOAT_EQ(counter->imageProgress->FillAmount(), c.fill);
    }
}

// Overpaid pays 7 + 6 = 13 of 10: progress reaches 1.3 and the remainder -3, while the image stops
// at 1. With a maximum of zero or less, progress stays 0 and the counter is never full, yet
// payments still count: -3 - 5 leaves -8. The row names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    UiCurrencyView, CounterTable,
    ::testing::Values(
        CounterCase{"Fresh", game::ui_templates::CurrencyViewFill, 0, {}, 0.0f, false, 0, {}, 0.0f},
        CounterCase{
            "MaximumZeroStillCounts", game::ui_templates::CurrencyViewFill, 0, {5}, 0.0f, false, -5, {0.0f}, 0.0f},
        CounterCase{"MaximumNegative", game::ui_templates::CurrencyViewFill, -3, {5}, 0.0f, false, -8, {0.0f}, 0.0f},
        CounterCase{"Overpaid", game::ui_templates::CurrencyViewFill, 10, {7, 6}, 1.3f, true, -3, {0.7f, 1.3f}, 1.0f},
        CounterCase{"NoFillImage", game::ui_templates::CurrencyView, 10, {4}, 0.4f, false, 6, {0.4f}, -1.0f}),
    [](const ::testing::TestParamInfo<CounterCase> &info) { return std::string(info.param.name); });

class UiCurrencyViewTest : public ScreensFixture, public ::testing::Test {};

TEST_F(UiCurrencyViewTest, ResetClearsThePaymentButNotThePriceOrThePieceSize) {
    auto *counter = PlaceView<game::UiCurrencyView>(game::ui_templates::CurrencyViewFill);
    ASSERT_NE(counter, nullptr);
    counter->SetCurrencyId("Wood");
    counter->SetMaxProgress(20);
    counter->IncrementProgress(8);
    counter->ItemCount = 3;
    counter->AccumulatedItemCount = 8;
    // Four launched and two landed stand for two pieces in flight, so the later IsCompleted has to
    // come from Reset clearing these counts.
    counter->ActivatedLootAnimationCount = 4;
    counter->CompletedLootAnimationCount = 2;
    int published = 0;
    // Subscribed after the payment of 8, so only a value published by Reset could raise the count.
    counter->OnSetProgress().Subscribe([&](float) { ++published; });

    counter->Reset();
    EXPECT_EQ(counter->AccumulatedProgressAmount, 0);
    EXPECT_TRUE(counter->IsCompleted());
    EXPECT_FLOAT_EQ(counter->imageProgress->FillAmount(), 0.0f);
    EXPECT_EQ(published, 0) << "a reset publishes nothing";
    EXPECT_EQ(counter->MaxProgress(), 20);
    EXPECT_EQ(counter->ItemCount, 3);
    EXPECT_EQ(counter->AccumulatedItemCount, 8);
    EXPECT_EQ(counter->CurrencyId, "Wood");
}

TEST_F(UiCurrencyViewTest, ACounterWithoutItsIconRefreshesItsTextAndLogsOnce) {
    auto *counter = PlaceView<game::UiCurrencyView>(game::ui_templates::CurrencyView);
    ASSERT_NE(counter, nullptr);
    // Destroyed immediately rather than at the end of the frame, so the very next call already
    // meets the missing icon.
    scenes->DestroyImmediate(counter->icon->GameObject());
    engine::LogCapture log;
    counter->ShowAmount(5);
    // The second call shows both halves of the rule: the text still updates, 1500 becoming "1.5K",
    // while the error is not logged again.
    counter->ShowAmount(1500);
    EXPECT_EQ(counter->textAmount->GetText(), "1.5K");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("UiCurrencyView(Clone): the template has no icon")) << "the template is named";
    EXPECT_FALSE(counter->PunchScaleTween.IsActive());
}

// The landed gradual spend drives the counter: 7 units at 3 a piece.
class CounterWithFlights : public loot_test::LootFixture, public ::testing::Test {};

TEST_F(CounterWithFlights, SevenUnitsFlyAsThreeThreeAndOneAndCompleteOnceAfterTheLast) {
    const game::CurrencyData &wood = Define("Wood");
    Make();
    lootData.lootDropData.spendDelayInSequence = 0.4f;
    lootData.maxSpendDuration = 1.0f;
    // Every piece is launched before the first lands.
    lootData.lootDropOnSpendData.durationDrop = 0.6f;
    // Without a random part each piece takes 0.6 + 0.4 = 1.0 s to land, longer than the two 0.4 s
    // gaps between three launches.
    lootData.lootDropOnSpendData.durationDropRandom = 0.0f;
    lootData.lootDropOnSpendData.durationFlyToTarget = 0.4f;
    game::UiCurrencyView counter;
    counter.SetMaxProgress(7);
    std::vector<std::string> events;
    counter.SpendCurrencyTween = controller->SpendGradualResources(
        counter, Amount(wood, 7), {3.0f, 0.1f, 3.0f}, nullptr,
        [&](game::UiCurrencyView &view, game::LootAnimation &piece) {
            const int32_t units = piece.GetCurrencyAmount()->Amount();
            // The test pays here, on landing, which is why the counter is not yet full right after
            // the launch call.
            view.IncrementProgress(units);
            events.push_back("arrive " + std::to_string(units));
        },
        [&](game::UiCurrencyView &) { events.push_back("complete"); });
    EXPECT_EQ(counter.ItemCount, 3);
    EXPECT_FALSE(counter.IsFull());
    Seconds(3.0f);

    EXPECT_EQ(events, (std::vector<std::string>{"arrive 3", "arrive 3", "arrive 1", "complete"}));
    // ItemCount follows the piece size: 3 at the start, then 1 for the last piece, because 7 - 3 -
    // 3 leaves 1.
    EXPECT_EQ(counter.ItemCount, 1);
    EXPECT_EQ(counter.AccumulatedItemCount, 7);
    EXPECT_EQ(counter.ActivatedLootAnimationCount, 3);
    EXPECT_TRUE(counter.IsCompleted());
    EXPECT_TRUE(counter.IsFull());
    EXPECT_EQ(counter.Remaining(), 0);
}

} // namespace
} // namespace screens_test
