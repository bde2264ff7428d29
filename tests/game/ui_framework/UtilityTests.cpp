/*
 * Checks small UI helpers one group at a time: short number text, canvas lookup and scaling, grid
 * cell sizing, scrolling to a target, setters, a toggle indicator, vector functions and a scatter
 * radius. Tests that need a scene use a fixture with a canvas and a clock moved by Tick, so
 * components do their work at known moments. The grid and scroll tests must call Build first,
 * since it creates the objects they then use. Expected values follow by hand from the sizes set
 * there.
 */
#include "UiFrameworkFixture.h"

#include "game/ui_framework/AdjustGridLayoutCellSize.h"
#include "game/ui_framework/AnimationUtils.h"
#include "game/ui_framework/CanvasMatcher.h"
#include "game/ui_framework/CanvasProvider.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/ToggleState.h"
#include "game/ui_framework/VectorExtension.h"

#include "engine/scene/Random.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ScrollView.h"

#include <cmath>

namespace ui_framework_test {
namespace {

// ---- number format ----

TEST(ExtensionsUiFormatNumber, ShortFormsCutToOneDecimal) {
    // Digits are cut, not rounded: 1999 is 1.999 thousand and gives 1.9K, and 1050 gives 1K
    // because a zero decimal is dropped. Negative numbers keep their full form whatever their
    // size. The lowest value is written as a subtraction because 2147483648 does not fit in an int
    // before the minus is applied.
    const std::vector<std::pair<int32_t, std::string>> rows = {{0, "0"},
                                                               {999, "999"},
                                                               {1000, "1K"},
                                                               {1050, "1K"},
                                                               {1500, "1.5K"},
                                                               {1999, "1.9K"},
                                                               {12345, "12.3K"},
                                                               {999999, "999.9K"},
                                                               {1000000, "1M"},
                                                               {1099999, "1M"},
                                                               {2147483647, "2.1B"},
                                                               {-1500, "-1500"},
                                                               {-5000, "-5000"},
                                                               {-2147483647 - 1, "-2147483648"}};
    for (const auto &[value, text] : rows)
        EXPECT_EQ(ExtensionsUi::FormatNumber(value), text) << value;
}

// ---- canvases ----

class CanvasTest : public UiFrameworkFixture {};

TEST_F(CanvasTest, GetCanvasFindsByTagAndLogsAnUnknownTag) {
    EXPECT_EQ(ExtensionsUi::GetCanvas(*scenes, "CanvasUI"), canvas);
    LogCapture log;
    EXPECT_EQ(ExtensionsUi::GetCanvas(*scenes, "CanvasNope"), nullptr);
    EXPECT_TRUE(log.Contains("Canvas CanvasNope not found"));

    // The search starts at the canvas's own transform and returns that canvas, so the starting
    // object counts as well as its children.
    EXPECT_EQ(ExtensionsUi::GetCanvasInChildren("CanvasUI", canvas->GetTransform()), canvas);
    EXPECT_EQ(ExtensionsUi::GetCanvasInChildren("CanvasFx", canvas->GetTransform()), nullptr);
    EXPECT_TRUE(log.Contains("GetCanvasInChildren Canvas CanvasFx not found"));
}

TEST_F(CanvasTest, AspectFactorIsWidthOverHeight) {
    Screen::SetSize({1080.0f, 1920.0f});
    CanvasProvider provider(canvas);
    EXPECT_EQ(provider.Canvas(), canvas);
    EXPECT_FLOAT_EQ(provider.GetAspectFactor(), 0.5625f);
}

struct MatchCase {
    glm::vec2 screen;
    float match;
};

// A result of 0 matches the width and 1 the height. 1024 × 768 is wider than it is tall and still
// gives 0, so a landscape shape alone is not enough to choose the height.
TEST_F(CanvasTest, CanvasMatcherPicksTheAxisFromTheScreenShape) {
    for (MatchCase row : {MatchCase{{1080.0f, 1920.0f}, 0.0f}, MatchCase{{1920.0f, 1080.0f}, 1.0f},
                          MatchCase{{1024.0f, 768.0f}, 0.0f}}) {
        Screen::SetSize(row.screen);
        Canvas &scaled = MakeCanvas("Scaled");
        auto &scaler = scaled.GameObject().AddComponent<CanvasScaler>();
        // No row expects 0.5, so a matcher that never wrote its value would fail every row.
        scaler.matchWidthOrHeight = 0.5f;
        scaled.GameObject().AddComponent<CanvasMatcher>();
        Tick(0.0625);
        EXPECT_EQ(scaler.matchWidthOrHeight, row.match) << row.screen.x << "x" << row.screen.y;
        // Each row removes its canvas, so the next Tick does not run matchers left from earlier
        // screen sizes.
        scenes->DestroyImmediate(scaled.GameObject());
    }

    // Without a scaler beside it the matcher must log the object's name and carry on, not fail.
    LogCapture log;
    SceneObject &bare = scenes->CreateObject("BareCanvas");
    bare.AddComponent<CanvasMatcher>();
    Tick(0.0625);
    EXPECT_TRUE(log.Contains("[CanvasMatcher] component CanvasScaler not found BareCanvas"));
}

// ---- grid ----

class GridTest : public UiFrameworkFixture {
protected:
    GridLayout *grid = nullptr;
    RectTransform *rect = nullptr;
    AdjustGridLayoutCellSize *sizer = nullptr;

    // Builds a 320 × 200 grid with three columns. The object stays inactive while its components
    // are added and filled in, so they become active with their final settings and not with
    // defaults. The Tick then gives the sizer a frame to work in before the test looks at the
    // cells.
    void Build(AdjustGridLayoutCellSize::Axis axis, AdjustGridLayoutCellSize::RatioMode mode) {
        rect = &MakeRect(canvas->GameObject(), "Grid", {320.0f, 200.0f});
        rect->GameObject().SetActive(false);
        grid = &rect->GameObject().AddComponent<GridLayout>();
        grid->constraint = GridConstraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->padding = {10, 10, 5, 5};
        grid->spacing = {15.0f, 20.0f};
        grid->cellSize = {50.0f, 40.0f};
        sizer = &rect->GameObject().AddComponent<AdjustGridLayoutCellSize>();
        sizer->expand = axis;
        sizer->ratioMode = mode;
        sizer->cellRatio = 1.5f;
        rect->GameObject().SetActive(true);
        Tick(0.0625);
    }
};

TEST_F(GridTest, CellsFillTheWidthAndFollowTheRectangle) {
    Build(AdjustGridLayoutCellSize::Axis::X, AdjustGridLayoutCellSize::RatioMode::Fixed);
    // The ratio multiplies the side that was worked out: 90 wide gives 90 * 1.5 = 135 high.
    EXPECT_EQ(grid->cellSize, glm::vec2(90.0f, 135.0f)) << "(320 - 20 - 30) / 3";

    // No call to UpdateCellSize follows, so the sizer has to react to the changed rectangle by
    // itself: (410 - 20 - 30) / 3 = 120 wide and 180 high.
    rect->SetSizeDelta({410.0f, 200.0f});
    rect->Refresh();
    EXPECT_EQ(grid->cellSize, glm::vec2(120.0f, 180.0f));
}

TEST_F(GridTest, FreeModeKeepsTheOtherSideAndYUsesTheHeight) {
    Build(AdjustGridLayoutCellSize::Axis::X, AdjustGridLayoutCellSize::RatioMode::Free);
    EXPECT_EQ(grid->cellSize, glm::vec2(90.0f, 40.0f));

    // Changing the fields is followed by an explicit UpdateCellSize. The count of 3 divides the
    // height here even though the grid is set to a fixed number of columns.
    sizer->expand = AdjustGridLayoutCellSize::Axis::Y;
    sizer->ratioMode = AdjustGridLayoutCellSize::RatioMode::Fixed;
    sizer->UpdateCellSize();
    EXPECT_EQ(grid->cellSize, glm::vec2(75.0f, 50.0f)) << "(200 - 10 - 40) / 3 high, 1.5 times as wide";
}

TEST_F(GridTest, TheNextUiFramePlacesTheCellsInTheNewSize) {
    Build(AdjustGridLayoutCellSize::Axis::X, AdjustGridLayoutCellSize::RatioMode::Free);
    RectTransform &cell = MakeRect(rect->GameObject(), "Cell");
    events->RefreshLayout();
    EXPECT_EQ(cell.Size(), glm::vec2(90.0f, 40.0f));

    // The rectangle and the children stay as they were, so the cell can only change size if the
    // sizer marks the grid for a new layout. In free mode the width stays 90 and the height
    // becomes (200 - 10 - 40) / 3 = 50.
    sizer->expand = AdjustGridLayoutCellSize::Axis::Y;
    sizer->UpdateCellSize();
    events->RefreshLayout();
    EXPECT_EQ(cell.Size(), glm::vec2(90.0f, 50.0f)) << "the grid was told its cells changed";
}

TEST_F(GridTest, ACountBelowOneIsLoggedAndKeepsTheCellSize) {
    Build(AdjustGridLayoutCellSize::Axis::X, AdjustGridLayoutCellSize::RatioMode::Fixed);
    LogCapture log;
    // Zero would divide by zero and -2 would give a negative size, so both must leave the last
    // good size of 90 × 135 in place.
    for (int count : {0, -2}) {
        grid->constraintCount = count;
        sizer->UpdateCellSize();
        EXPECT_EQ(grid->cellSize, glm::vec2(90.0f, 135.0f)) << count;
    }
    EXPECT_TRUE(log.Contains("constraint count 0 is below 1"));
}

// ---- scrolling ----

class ScrollTest : public UiFrameworkFixture {
protected:
    ScrollView *scroll = nullptr;
    RectTransform *content = nullptr;

    // A 400 high viewport over content `contentHeight` high, its top at the
    // viewport's top; rows are placed by their centre's distance from the top.
    void Build(float contentHeight) {
        RectTransform &viewport = MakeRect(canvas->GameObject(), "Viewport", {400.0f, 400.0f});
        scroll = &viewport.GameObject().AddComponent<ScrollView>();
        content = &MakeRect(viewport.GameObject(), "Content", {400.0f, contentHeight});
        // Anchors and pivot sit on the top edge, so an anchored position of 0 puts the content's
        // top at the viewport's top and extra height hangs down below it.
        content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        scroll->content = content;
        scroll->vertical = true;
        events->RefreshLayout();
    }

    // The y axis points up, so a distance down from the top becomes a negative position.
    RectTransform &Row(const std::string &name, float fromTop) {
        RectTransform &row = MakeRect(content->GameObject(), name, {400.0f, 50.0f});
        row.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        row.SetAnchoredPosition({0.0f, -fromTop});
        return row;
    }
};

TEST_F(ScrollTest, CentresATargetAtOnceAndClampsToTheEnds) {
    Build(1000.0f);
    // The end cases go past the range before clamping. At -300 the centre needs an offset of -500,
    // which gives 1 + 500/600 and is held at 1; at 1400 it needs 1200, which gives 1 - 1200/600 =
    // -1 and is held at 0.
    struct Case {
        const char *name;
        float fromTop;
        float expected;
    };
    // 600 can scroll: a row 500 from the top is centred at position 1 - 300/600.
    for (Case row : {Case{"middle", 500.0f, 0.5f}, Case{"above the top", -300.0f, 1.0f},
                     Case{"below the bottom", 1400.0f, 0.0f}}) {
        // Every row starts from the top, so its result does not depend on where the previous row
        // stopped.
        scroll->SetVerticalNormalizedPosition(1.0f);
        RectTransform &target = Row(row.name, row.fromTop);
        bool isComplete = false;
        ExtensionsUi::ScrollToCenter(
            *scroll, target, 0.0f, [&] { isComplete = true; }, Ease::Linear);
        // With a duration of zero the callback runs inside the call, before any Tick.
        EXPECT_TRUE(isComplete) << row.name;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), row.expected, 1e-4f) << row.name;
    }
}

TEST_F(ScrollTest, OverADurationItTweensOnScaledTime) {
    Build(1000.0f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    RectTransform &target = Row("row", 500.0f);
    bool isComplete = false;
    ExtensionsUi::ScrollToCenter(
        *scroll, target, 0.5f, [&] { isComplete = true; }, Ease::Linear);
    EXPECT_FALSE(isComplete);
    // The position goes from 1 to 0.5 over half a second. With linear easing, half of that time
    // covers half of the way, which is 0.75.
    Tick(0.25);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-3f);
    Tick(0.25);
    EXPECT_TRUE(isComplete);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ScrollTest, ContentAsLargeAsTheViewportKeepsItsPosition) {
    Build(400.0f);
    RectTransform &target = Row("row", 350.0f);
    const glm::vec2 before = content->AnchoredPosition();
    // Content and viewport are both 400 high, so there is no distance to scroll and dividing 120
    // by it would give infinity. The helper returns 0 instead. The centring call below must still
    // report completion, or a caller waiting for it would hang.
    EXPECT_EQ(ExtensionsUi::NormalizeScrollDistance(*scroll, 1, 120.0f), 0.0f);
    bool isComplete = false;
    ExtensionsUi::ScrollToCenter(
        *scroll, target, 0.0f, [&] { isComplete = true; }, Ease::Linear);
    EXPECT_TRUE(isComplete);
    EXPECT_EQ(content->AnchoredPosition(), before);
    EXPECT_FALSE(std::isnan(scroll->VerticalNormalizedPosition()));
    // An axis index of 3 is refused with an exception, even when there is nothing to scroll.
    EXPECT_THROW(ExtensionsUi::NormalizeScrollDistance(*scroll, 3, 1.0f), std::out_of_range);
}

TEST_F(ScrollTest, BoundsOfARectangleInAnotherSpace) {
    Build(1000.0f);
    RectTransform &target = Row("row", 100.0f);
    const UiBounds bounds = ExtensionsUi::TransformBoundsTo(&target, scroll->GetTransform());
    EXPECT_NEAR(bounds.center.y, 100.0f, 1e-3f) << "viewport centre 200 below its top, the row 100 below";
    EXPECT_EQ(bounds.size, glm::vec3(400.0f, 50.0f, 0.0f));
    // A null target gives bounds of zero size, so callers get a value and not a crash.
    const UiBounds none = ExtensionsUi::TransformBoundsTo(nullptr, scroll->GetTransform());
    EXPECT_EQ(none.size, glm::vec3(0.0f));
}

// ---- setters ----

TEST_F(CanvasTest, SettersChangeOnlyWhatTheyName) {
    RectTransform &rect = MakeRect(canvas->GameObject(), "Icon");
    Image &image = rect.GameObject().AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    // The colour channels keep their values and just the fourth component is replaced.
    ExtensionsUi::SetAlpha(image, 0.25f);
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));

    // The first two numbers become the anchored position and the last two the size.
    ExtensionsUi::SetPositionAndSizeToRect(rect, {10.0f, 20.0f, 30.0f, 40.0f});
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(30.0f, 40.0f));
}

// ---- toggle indicator ----

TEST_F(CanvasTest, ToggleStateShowsTheStateOfItsToggle) {
    RectTransform &rect = MakeRect(canvas->GameObject(), "Music");
    // The object is inactive during wiring, so the indicator first becomes active with its toggle
    // and both state objects in place. The toggle is switched on without a notification, which
    // means the first display has to come from reading its state and not from an event.
    rect.GameObject().SetActive(false);
    Toggle &toggle = rect.GameObject().AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(true);
    SceneObject &on = MakeRect(rect.GameObject(), "On").GameObject();
    SceneObject &off = MakeRect(rect.GameObject(), "Off").GameObject();
    auto &state = rect.GameObject().AddComponent<ToggleState>();
    state.Toggle = &toggle;
    state.StateOn = &on;
    state.StateOff = &off;
    rect.GameObject().SetActive(true);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());

    // This flips the toggle itself, and the two state objects must then swap.
    state.TestChangeState();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
}

// ---- vectors and positions ----

TEST(VectorExtension, ClampsAndComponentOperations) {
    using namespace game::VectorExtension;
    EXPECT_EQ(Clamp(glm::vec3(-1.0f, 0.5f, 7.0f), 0.0f, 1.0f), glm::vec3(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(Clamp(glm::vec2(2.0f, -3.0f), -1.0f, 1.0f), glm::vec2(1.0f, -1.0f));
    EXPECT_EQ(SetY(glm::vec3(1.0f, 2.0f, 3.0f), 9.0f), glm::vec3(1.0f, 9.0f, 3.0f));
    EXPECT_EQ(Translate(glm::vec2(1.0f, 2.0f), 1.0f, 1.0f, 5.0f), glm::vec3(2.0f, 3.0f, 5.0f)) << "z is deltaZ";
    // Subtracting a two-component vector leaves z as it was.
    EXPECT_EQ(Sub(glm::vec3(5.0f, 5.0f, 5.0f), glm::vec2(1.0f, 2.0f)), glm::vec3(4.0f, 3.0f, 5.0f));
    EXPECT_TRUE(CompareTo(glm::vec3(1.0f), glm::vec3(1.05f), 0.1f));
    EXPECT_FALSE(CompareTo(glm::vec2(1.0f), glm::vec2(1.1f, 1.0f), 0.1f)) << "the bound is exclusive";
}

TEST(AnimationUtilsScatter, RadiusShrinksWithTheIndexAndTurnsNegative) {
    // A fixed seed makes the run repeatable. The checks cover the distance from the start and the
    // unchanged z, and leave the direction open.
    Random::Seed(7);
    const glm::vec3 start(10.0f, 20.0f, 3.0f);
    for (int i : {0, 1, 2, 10}) {
        const glm::vec3 at = AnimationUtils::GetInitialGoldenRatioPosition(start, i, 100.0f);
        // The radius is 100 at index 0, about 38.2 at 1, about -23.6 at 2 and about -518 at 10. A
        // negative radius puts the point on the opposite side, so its distance is the absolute
        // value.
        const float expected = std::abs(100.0f * (1.0f - 0.618047f * static_cast<float>(i)));
        EXPECT_NEAR(glm::length(glm::vec2(at - start)), expected, 1e-2f) << i;
        EXPECT_EQ(at.z, 3.0f);
    }
}

} // namespace
} // namespace ui_framework_test
