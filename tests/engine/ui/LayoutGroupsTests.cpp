/*
 * Checks where row, column and grid layouts put the children of a parent of known size. A table
 * drives most of it: each entry gives the parent size, the child count, a function that adds and
 * configures one layout, and the screen rectangles expected after a direct Rebuild. Two further
 * tests build their own scenes, one with an inactive child and one with a row nested in a column,
 * the latter laid out through events->RefreshLayout. Rectangles are x, y, width, height with y
 * growing upwards from the lower edge, so a child at the top has y = parent height - top padding -
 * child height.
 */
#include "UiTestScene.h"

#include "engine/ui/LayoutGroups.h"

#include <functional>
#include <ostream>
#include <vector>

namespace ui_test {
namespace {

// One table entry. Every child starts at 50x40, so expected can be worked out by hand from these
// fields and the settings made in setUp.
struct LayoutCase {
    // Doubles as the suffix of the generated test name, so it must be unique in the table and hold
    // only characters GoogleTest accepts there: no spaces or hyphens.
    const char *name;
    glm::vec2 parentSize;
    // Must equal the number of rectangles in expected, or the test stops before comparing.
    int childCount;
    // Adds and sets up the layout on the parent.
    std::function<void(SceneObject &)> setUp;
    // Listed in the order the children are created, not from left to right: a grid that starts at
    // the right has its rightmost cell first.
    std::vector<UiRect> expected; // screen rectangles; the parent's lower-left corner is at (0, 0)

    // GoogleTest finds this by argument-dependent lookup and prints the name on failure; without
    // it the parameter would be dumped as raw bytes.
    friend void PrintTo(const LayoutCase &row, std::ostream *out) { *out << row.name; }
};

// The scene fixture is already a GoogleTest test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class LayoutPlacement : public UiTestScene, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutPlacement, PutsChildrenAtTheirRects) {
    const LayoutCase &c = GetParam();
    Canvas &canvas = MakeCanvas("Ui");
    // Anchors and pivot at (0, 0) put the parent's lower-left corner on the canvas's, so screen
    // coordinates equal coordinates inside the parent and the table needs no offset.
    RectTransform &parent =
        MakeRect(canvas, "Parent", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = c.parentSize});
    std::vector<RectTransform *> children;
    for (int i = 0; i < c.childCount; ++i) {
        // The 50x40 size is what an axis keeps when the layout does not control it; changing it
        // invalidates most of the expected rectangles.
        children.push_back(&MakeRect(parent, "Child" + std::to_string(i), {.size = {50.0f, 40.0f}}));
    }
    c.setUp(parent.GameObject());
    // Looks the layout up by its base class, so the same body serves rows, columns and grids, and
    // rebuilds it directly without running a UI frame.
    parent.GetComponent<LayoutGroup>()->Rebuild();
    // An ASSERT rather than an EXPECT because the loop indexes expected by child: a shorter list
    // would be read past its end.
    ASSERT_EQ(children.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < children.size(); ++i) {
        ExpectRect(ScreenRect(*children[i]), c.expected[i], std::string(c.name) + " child " + std::to_string(i));
    }
}

// Returns a reference, so callers must bind it with auto & for their settings to reach the
// component on the object rather than a copy.
template <class T> T &Add(SceneObject &object) {
    return object.AddComponent<T>();
}

// Settings a case leaves out keep the layout's defaults, and several cases rely on that: children
// start at the upper left, and a row expands its children's width unless told not to.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutPlacement,
                         ::testing::Values(LayoutCase{"RowKeepsSizesWithPaddingAndSpacing",
                                                      {400, 100},
                                                      3,
                                                      [](SceneObject &o) {
                                                          auto &row = Add<HorizontalLayout>(o);
                                                          // The order is left, right, top, bottom. The top
                                                          // padding gives y = 100 - 5 - 40 = 55, and x
                                                          // advances by width plus spacing: 10, 10 + 50 + 8 =
                                                          // 68, then 126.
                                                          row.padding = {10, 0, 5, 0};
                                                          row.spacing = 8;
                                                          row.childForceExpandWidth = row.childForceExpandHeight =
                                                              false;
                                                      },
                                                      {{10, 55, 50, 40}, {68, 55, 50, 40}, {126, 55, 50, 40}}},
                                           LayoutCase{"RowControlsAndSharesTheWidth",
                                                      {400, 100},
                                                      3,
                                                      [](SceneObject &o) {
                                                          auto &row = Add<HorizontalLayout>(o);
                                                          row.padding = {10, 10, 0, 0};
                                                          row.spacing = 10;
                                                          // The children lose their own width and share what
                                                          // is left: 400 - 20 padding - 2 * 10 spacing = 360,
                                                          // so 120 each, at steps of 130. Height is not
                                                          // controlled and stays 40.
                                                          row.childControlWidth = true;
                                                      },
                                                      {{10, 60, 120, 40}, {140, 60, 120, 40}, {270, 60, 120, 40}}},
                                           LayoutCase{"RowCentredBothWays",
                                                      {400, 100},
                                                      3,
                                                      [](SceneObject &o) {
                                                          auto &row = Add<HorizontalLayout>(o);
                                                          // The three children form a block of 150, so x
                                                          // starts at (400 - 150) / 2 = 125, while each child
                                                          // is centred vertically on its own: (100 - 40) / 2 =
                                                          // 30.
                                                          row.childAlignment = TextAnchor::MiddleCenter;
                                                          row.childForceExpandWidth = row.childForceExpandHeight =
                                                              false;
                                                      },
                                                      {{125, 30, 50, 40}, {175, 30, 50, 40}, {225, 30, 50, 40}}},
                                           LayoutCase{"RowControlsAndFillsTheHeight",
                                                      {400, 100},
                                                      2,
                                                      [](SceneObject &o) {
                                                          auto &row = Add<HorizontalLayout>(o);
                                                          row.padding = {0, 0, 10, 10};
                                                          // Height becomes 100 - 10 - 10 = 80 in place of the
                                                          // child's 40; width is neither controlled nor
                                                          // expanded, so the children stay 50 wide and packed
                                                          // at the left.
                                                          row.childControlHeight = true;
                                                          row.childForceExpandWidth = false;
                                                      },
                                                      {{0, 10, 50, 80}, {50, 10, 50, 80}}},
                                           LayoutCase{
                                               "RowExpandsWithoutControlBySpreading",
                                               {400, 100},
                                               3,
                                               [](SceneObject &o) {
                                                   // Expansion without control divides the space but
                                                   // not the children: each gets a slot of 400 / 3 =
                                                   // 133.333 and sits at its left edge, still 50 wide.
                                                   Add<HorizontalLayout>(o).childForceExpandHeight = false;
                                               },
                                               {{0, 60, 50, 40}, {133.333f, 60, 50, 40}, {266.667f, 60, 50, 40}}},
                                           LayoutCase{"ColumnStacksDownFromThePadding",
                                                      {100, 400},
                                                      3,
                                                      [](SceneObject &o) {
                                                          auto &column = Add<VerticalLayout>(o);
                                                          // The third value is the top padding, so the first
                                                          // child lies at 400 - 20 - 40 = 340 and each later
                                                          // one 40 + 10 = 50 lower.
                                                          column.padding = {0, 0, 20, 0};
                                                          column.spacing = 10;
                                                          column.childForceExpandWidth = column.childForceExpandHeight =
                                                              false;
                                                      },
                                                      {{0, 340, 50, 40}, {0, 290, 50, 40}, {0, 240, 50, 40}}},
                                           LayoutCase{"ColumnAlignedLowerCentre",
                                                      {100, 400},
                                                      3,
                                                      [](SceneObject &o) {
                                                          auto &column = Add<VerticalLayout>(o);
                                                          column.spacing = 10;
                                                          // The block is 3 * 40 + 2 * 10 = 140 high and rests
                                                          // on the bottom edge, yet the order still runs
                                                          // downwards: the first child is at y = 100 and the
                                                          // last at 0. Horizontally, (100 - 50) / 2 = 25.
                                                          column.childAlignment = TextAnchor::LowerCenter;
                                                          column.childForceExpandWidth = column.childForceExpandHeight =
                                                              false;
                                                      },
                                                      {{25, 100, 50, 40}, {25, 50, 50, 40}, {25, 0, 50, 40}}},
                                           LayoutCase{"GridFixedColumns",
                                                      {320, 400},
                                                      5,
                                                      [](SceneObject &o) {
                                                          auto &grid = Add<GridLayout>(o);
                                                          // The cell size replaces the children's 50x40.
                                                          // Columns step by 90 + 15 = 105 and rows by 50 + 10
                                                          // = 60, so the fourth child wraps to y = 340 - 60 =
                                                          // 280.
                                                          grid.cellSize = {90, 50};
                                                          grid.spacing = {15, 10};
                                                          grid.padding = {10, 10, 10, 10};
                                                          grid.constraint = GridConstraint::FixedColumnCount;
                                                          grid.constraintCount = 3;
                                                      },
                                                      {{10, 340, 90, 50},
                                                       {115, 340, 90, 50},
                                                       {220, 340, 90, 50},
                                                       {10, 280, 90, 50},
                                                       {115, 280, 90, 50}}},
                                           LayoutCase{"GridFlexibleFitsTheWidth",
                                                      {320, 400},
                                                      5,
                                                      [](SceneObject &o) {
                                                          // With no constraint set, the column count comes
                                                          // from the width: 320 - 20 = 300 holds four cells (4
                                                          // * 60 + 3 * 10 = 270) but not five (340), so the
                                                          // fifth child starts the second row.
                                                          auto &grid = Add<GridLayout>(o);
                                                          grid.cellSize = {60, 50};
                                                          grid.spacing = {10, 10};
                                                          grid.padding = {10, 10, 10, 10};
                                                      },
                                                      {{10, 340, 60, 50},
                                                       {80, 340, 60, 50},
                                                       {150, 340, 60, 50},
                                                       {220, 340, 60, 50},
                                                       {10, 280, 60, 50}}},
                                           LayoutCase{"GridFixedRowsFilledDownFirst",
                                                      {320, 400},
                                                      5,
                                                      [](SceneObject &o) {
                                                          auto &grid = Add<GridLayout>(o);
                                                          grid.cellSize = {90, 50};
                                                          grid.constraint = GridConstraint::FixedRowCount;
                                                          grid.constraintCount = 2;
                                                          // Each column is filled downwards before the next
                                                          // begins, so with two rows the five children take
                                                          // three columns and the last stands alone at x =
                                                          // 180.
                                                          grid.startAxis = GridAxis::Vertical;
                                                      },
                                                      {{0, 350, 90, 50},
                                                       {0, 300, 90, 50},
                                                       {90, 350, 90, 50},
                                                       {90, 300, 90, 50},
                                                       {180, 350, 90, 50}}},
                                           LayoutCase{"GridFromTheUpperRightCentredVertically",
                                                      {320, 400},
                                                      4,
                                                      [](SceneObject &o) {
                                                          auto &grid = Add<GridLayout>(o);
                                                          grid.cellSize = {90, 50};
                                                          grid.spacing = {15, 10};
                                                          grid.padding = {10, 10, 10, 10};
                                                          grid.constraint = GridConstraint::FixedColumnCount;
                                                          grid.constraintCount = 3;
                                                          // Columns are counted from the right, giving x =
                                                          // 220, 115, 10, and the fourth child wraps back to
                                                          // 220.
                                                          grid.startCorner = GridCorner::UpperRight;
                                                          // Two rows take 110 of the 380 inside the padding,
                                                          // leaving 135 above, so the first row is at 400 - 10
                                                          // - 135 - 50 = 205. The three columns fill the inner
                                                          // width of 300 exactly, so horizontal centring
                                                          // shifts nothing.
                                                          grid.childAlignment = TextAnchor::MiddleCenter;
                                                      },
                                                      {{220, 205, 90, 50},
                                                       {115, 205, 90, 50},
                                                       {10, 205, 90, 50},
                                                       {220, 145, 90, 50}}}),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

class LayoutGroupTest : public UiTestScene {};

TEST_F(LayoutGroupTest, InactiveChildrenTakeNoPlace) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &parent =
        MakeRect(canvas, "Row", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {400, 100}});
    auto &row = parent.GameObject().AddComponent<HorizontalLayout>();
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    RectTransform &hidden = MakeRect(parent, "Hidden", {.size = {50, 40}});
    RectTransform &shown = MakeRect(parent, "Shown", {.size = {50, 40}});
    // Were the hidden child still counted, the shown one would start at x = 50 instead of 0.
    hidden.GameObject().SetActive(false);
    row.Rebuild();
    ExpectRect(ScreenRect(shown), {0, 60, 50, 40}, "first active child");
}

TEST_F(LayoutGroupTest, EachUiFrameRebuildsForNewChildrenAndNestedLayouts) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &outer =
        MakeRect(canvas, "Column", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {200, 200}});
    auto &column = outer.GameObject().AddComponent<VerticalLayout>();
    // Both axes are controlled, so the two children split the 200x200 column into 200x100 halves
    // whatever size they had.
    column.childControlWidth = column.childControlHeight = true;
    RectTransform &inner = MakeRect(outer, "Row");
    inner.GameObject().AddComponent<HorizontalLayout>().childControlWidth = true;
    RectTransform &cell = MakeRect(inner, "Cell", {.size = {10, 10}});
    RectTransform &added = MakeRect(outer, "Added");
    // Stands in for a UI frame: no layout is rebuilt by hand here, so both the column and the
    // nested row depend on this call.
    events->RefreshLayout();
    ExpectRect(ScreenRect(inner), {0, 100, 200, 100}, "row shares the column");
    // Depends on the outer layout running first: the cell can only become 200 wide once the column
    // has widened the row from its initial 100. Its uncontrolled height stays 10, at the row's
    // top: 200 - 10 = 190.
    ExpectRect(ScreenRect(cell), {0, 190, 200, 10}, "cell fills the row's width after the row was sized");
    ExpectRect(ScreenRect(added), {0, 0, 200, 100}, "a child added later");
}

} // namespace
} // namespace ui_test
