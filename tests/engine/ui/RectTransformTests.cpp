/*
 * Checks how anchors, pivot, anchored position and size delta turn into a screen rectangle, and
 * how that result follows later changes. A table covers static placements inside one centred
 * parent; the remaining tests move, resize or scale a rectangle, or change the screen, and then
 * read it back. The expected numbers assume a 720x1280 screen and a default rectangle of 100x100,
 * centred in its parent.
 */
#include "UiTestScene.h"

#include <ostream>

namespace ui_test {
namespace {

struct RectCase {
    const char *name;
    RectPlacement placement;
    // The parent is centred on the screen: (720 - 400) / 2 = 160 and (1280 - 300) / 2 = 490.
    UiRect expected; // on screen, inside a 400x300 parent at (160, 490)

    friend void PrintTo(const RectCase &row, std::ostream *out) { *out << row.name; }
};

class RectTransformPlacement : public UiTestScene, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformPlacement, PlacesTheRectangleInItsParent) {
    const RectCase &c = GetParam();
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &parent = MakeRect(canvas, "Parent", {.size = {400.0f, 300.0f}});
    RectTransform &child = MakeRect(parent, "Child", c.placement);
    ExpectRect(ScreenRect(child), c.expected, c.name);
    EXPECT_FLOAT_EQ(child.Size().x, c.expected.width) << c.name;
}

// Placements list anchorMin, anchorMax, pivot, position, size. Size is added to the span between
// the anchors, and the pivot is the point that position offsets. In PartialStretchWithCornerPivot
// the anchors span half of 400, so the width is 200 + 10 = 210, and x = 160 + 100 + 5 = 265.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformPlacement,
    ::testing::Values(
        RectCase{"CentredByDefault", {}, {310, 590, 100, 100}},
        RectCase{"LowerLeftAnchorAndPivot", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}}, {170, 510, 50, 60}},
        RectCase{"UpperRightAnchorAndPivot", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 60}}, {500, 710, 50, 60}},
        RectCase{"StretchedWithInsets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {170, 510, 380, 260}},
        RectCase{"TopBarStretchedAcross", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 50}}, {160, 735, 400, 50}},
        RectCase{
            "PartialStretchWithCornerPivot", {{0.25f, 0}, {0.75f, 1}, {0, 0}, {5, 5}, {10, 0}}, {265, 495, 210, 300}},
        RectCase{
            "OffCentrePivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {100, 100}}, {335, 565, 100, 100}}),
    [](const ::testing::TestParamInfo<RectCase> &info) { return std::string(info.param.name); });

class RectTransformTest : public UiTestScene {};

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &rect = MakeRect(canvas, "Moved", {.position = {10.0f, 20.0f}});
    glm::vec3 local = rect.GetTransform().LocalPosition();
    // What a tween of the transform does.
    rect.GetTransform().SetLocalPosition(local + glm::vec3(5.0f, -7.0f, 0.0f));
    // Takes the direct change to the transform back into the anchored position: (10 + 5, 20 - 7).
    // The last check makes sure the old placement is not written over the move.
    rect.Refresh();
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(15.0f, 13.0f));
    EXPECT_EQ(rect.GetTransform().LocalPosition(), local + glm::vec3(5.0f, -7.0f, 0.0f));
}

TEST_F(RectTransformTest, SetLocalPositionGoesThroughTheAnchoredPosition) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &rect = MakeRect(canvas, "Window", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {30, 40}});
    // Replaces the initial offset of (30, 40). The stretched size is 720 + 100 by 1280 + 100, so
    // the centred window overhangs the screen by 50 on each side.
    rect.SetLocalPosition(glm::vec3(0.0f));
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(0.0f));
    ExpectRect(ScreenRect(rect), {-50, -50, 820, 1380}, "stretched window with size delta 100");
}

TEST_F(RectTransformTest, ParentResizeReplacesStretchedChildrenAndReportsTheirNewSize) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &parent = MakeRect(canvas, "Parent", {.size = {400.0f, 300.0f}});
    RectTransform &stretched =
        MakeRect(parent, "Stretched", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    RectTransform &fixed = MakeRect(parent, "Fixed", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}});
    int stretchedChanges = 0;
    int fixedChanges = 0;
    // Subscribed after the rectangles are set up, so the counters see only the parent's resize.
    stretched.DimensionsChanged().Subscribe([&](RectTransform &) { ++stretchedChanges; });
    fixed.DimensionsChanged().Subscribe([&](RectTransform &) { ++fixedChanges; });

    parent.SetSizeDelta({200.0f, 100.0f});

    ExpectRect(ScreenRect(stretched), {260, 590, 200, 100}, "stretched child follows");
    ExpectRect(ScreenRect(fixed), {260, 590, 100, 100}, "fixed child moves with the corner");
    EXPECT_EQ(stretchedChanges, 1);
    EXPECT_EQ(fixedChanges, 0) << "a move is no size change";
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheStretch) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &parent = MakeRect(canvas, "Parent", {.size = {400.0f, 300.0f}});
    RectTransform &rect = MakeRect(parent, "Half", {.anchorMin = {0.25f, 0.5f}, .anchorMax = {0.75f, 0.5f}});
    // The anchors span half the parent's width, 200, so reaching 150 takes a size delta of 150 -
    // 200 = -50.
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 150.0f);
    EXPECT_FLOAT_EQ(rect.Size().x, 150.0f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, -50.0f);
}

TEST_F(RectTransformTest, ScaleOfTheTransformScalesAboutThePivot) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &rect = MakeRect(canvas, "Punched", {.pivot = {0, 0}});
    // The pivot corner stays at the screen centre (360, 640); a centred pivot would have moved the
    // lower-left corner to (260, 540).
    rect.GetTransform().SetLocalScale(glm::vec3(2.0f));
    ExpectRect(ScreenRect(rect), {360, 640, 200, 200}, "doubled from the lower-left pivot");
}

TEST_F(RectTransformTest, CanvasFollowsTheScreenAndItsScaler) {
    Canvas &canvas = MakeCanvas("Ui");
    auto &scaler = canvas.GameObject().AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080.0f, 1920.0f};
    RectTransform &corner = MakeRect(canvas, "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}});
    // The canvas keeps the reference size in its own units and is scaled by 720 / 1080, so the
    // 100-unit corner covers 66.667 pixels.
    events->RefreshLayout();
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->Size(), glm::vec2(1080.0f, 1920.0f));
    ExpectRect(ScreenRect(corner), {720 - 66.667f, 1280 - 66.667f, 66.667f, 66.667f}, "720x1280");

    // Keeps the reference's proportions, so width and height both give a scale of 4 / 3 and the
    // corner covers 133.333 pixels.
    Screen::SetSize({1440.0f, 2560.0f});
    events->RefreshLayout();
    ExpectRect(ScreenRect(corner), {1440 - 133.333f, 2560 - 133.333f, 133.333f, 133.333f}, "after a resize");
}

} // namespace
} // namespace ui_test
