/*
 * Checks a price canvas from two sides: the fill image, which follows the sum of payments over a
 * maximum, and the currency counters, which a build canvas makes on demand. The fill tests set the
 * maximum first, pay, then compare the canvas's own figure with the image's. The counter test
 * wires a collection and a hidden template by hand and asks for counters by currency id. A missing
 * collection is covered twice, at run time through the captured log and at load through the
 * content report.
 */
#include "game/buildings/zones/ZoneFixture.h"

#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/ui_framework/UiView.h"

#include "engine/kernel/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace zones_test {
namespace {

class CanvasFixture : public ZoneFixture {
protected:
    CanvasFixture() {
        engine::RegisterUiTypes(registry);
        game::UiView::RegisterType(registry);
        game::UiCurrencyView::RegisterType(registry);
    }

    // A canvas with its fill image, on an inactive object until its fields are set.
    template <class T> T &MakeCanvas(const std::string &name) {
        engine::SceneObject &object = scenes->CreateObject(name);
        T &canvas = object.AddComponent<T>();
        canvas.imageProgress = &object.AddComponent<engine::Image>();
        return canvas;
    }
};

// The fill after a maximum and a run of payments; no maximum gives an empty fill.
struct ProgressCase {
    const char *name;
    int maximum;
    std::vector<int> payments;
    float progress;
};
void PrintTo(const ProgressCase &row, std::ostream *out) {
    *out << row.name;
}

class CanvasProgress : public CanvasFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CanvasProgress, TheFillFollowsTheDeliveredShare) {
    const ProgressCase &row = GetParam();
    auto &canvas = MakeCanvas<game::CanvasTriggerZone>("Canvas");
    canvas.SetMaxProgress(row.maximum);
    for (int payment : row.payments)
        canvas.IncrementProgress(payment);
    // Dividing by a zero maximum could yield NaN or infinity; NaN gets its own check so that a
    // failure names it.
    EXPECT_FALSE(std::isnan(canvas.Progress()));
    EXPECT_FLOAT_EQ(canvas.Progress(), row.progress);
    EXPECT_FLOAT_EQ(canvas.imageProgress->FillAmount(), row.progress);
}

// Payments add up before the division: 5 - 2 = 3, and 3 / 10 = 0.3. The row with -4 expects 0
// rather than 5 / -4 = -1.25, so a maximum below zero counts as none.
INSTANTIATE_TEST_SUITE_P(Payments, CanvasProgress,
                         ::testing::Values(ProgressCase{"NoMaximum", 0, {5}, 0.0f},
                                           ProgressCase{"NegativeMaximum", -4, {5}, 0.0f},
                                           ProgressCase{"Half", 10, {5}, 0.5f},
                                           ProgressCase{"RefundLowersIt", 10, {5, -2}, 0.3f},
                                           ProgressCase{"Full", 4, {1, 1, 2}, 1.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

// 6 of 8 is paid and then dropped. The later 2 must read 2 / 8 = 0.25: a kept sum would give 1,
// and a lost maximum would give 0.
TEST_F(CanvasFixture, ResetEmptiesTheCanvasAndKeepsTheMaximum) {
    auto &canvas = MakeCanvas<game::CanvasTriggerZone>("Canvas");
    canvas.SetMaxProgress(8);
    canvas.IncrementProgress(6);
    canvas.Reset();
    EXPECT_EQ(canvas.AccumulatedProgressAmount, 0);
    EXPECT_EQ(canvas.imageProgress->FillAmount(), 0.0f);
    canvas.IncrementProgress(2);
    EXPECT_FLOAT_EQ(canvas.Progress(), 0.25f);
}

TEST_F(CanvasFixture, ABuildCanvasMakesOneCounterPerCurrencyThroughItsCollection) {
    auto &canvas = MakeCanvas<game::CanvasBuild>("Build");
    engine::SceneObject &prices = scenes->CreateObject("Prices");
    prices.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto &collection = prices.AddComponent<game::CollectionCurrencyView>();
    engine::SceneObject &templateObject = scenes->CreateObject("Template");
    templateObject.GetTransform().SetParent(&prices.GetTransform(), false);
    auto &counterTemplate = templateObject.AddComponent<game::UiCurrencyView>();
    // The template is switched off so that it is not shown as a price itself. A counter made from
    // it must still come out active, which the last check of this test proves.
    templateObject.SetActive(false);
    collection.SetCollection(&prices.GetTransform(), &counterTemplate);
    canvas.collectionCurrencyView = &collection;

    game::UiCurrencyView *wood = canvas.CurrencyView("Wood");
    game::UiCurrencyView *stone = canvas.CurrencyView("Stone");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(wood, &counterTemplate);
    // Asking again for an id returns the counter already made, which is why three calls end in a
    // count of 2.
    EXPECT_EQ(canvas.CurrencyView("Wood"), wood) << "made once";
    EXPECT_EQ(wood->CurrencyId, "Wood");
    EXPECT_EQ(stone->CurrencyId, "Stone");
    EXPECT_EQ(collection.Count(), 2);
    EXPECT_EQ(canvas.Currencies.size(), 2u);
    EXPECT_TRUE(wood->GameObject().ActiveInHierarchy());
}

// MakeCanvas leaves collectionCurrencyView unset, so both calls return null. They share a single
// error, which quotes the object's name to tell which canvas lacks its collection.
TEST_F(CanvasFixture, ABuildCanvasWithoutCollectionLogsOnceAndShowsNoCounter) {
    engine::LogCapture log;
    auto &canvas = MakeCanvas<game::CanvasBuild>("Gate canvas");
    EXPECT_EQ(canvas.CurrencyView("Wood"), nullptr);
    EXPECT_EQ(canvas.CurrencyView("Stone"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("\"Gate canvas\""));
}

TEST_F(CanvasFixture, TheContentReportNamesABuildCanvasWithoutCollection) {
    files.Add("scenes/broken.json", R"({"objects": [{"name": "Gate", "components": [
        {"type": "CanvasBuild", "fields": {"baseSize": 300}}]}]})");
    // The load still yields a scene: a missing required field is collected in the report under the
    // component's path instead of failing the whole file.
    ASSERT_NE(resourcesCache.LoadSceneFile("scenes/broken.json"), nullptr);
    const std::string report = resourcesCache.Report().ToString();
    EXPECT_NE(report.find("scenes/broken.json /objects/0/components/0"), std::string::npos) << report;
    EXPECT_NE(report.find("CanvasBuild needs a value for \"collectionCurrencyView\""), std::string::npos) << report;
}

} // namespace
} // namespace zones_test
