// What a UI frame finds and re-places when it walks no scene: the canvases
// it serves as they come and go mid-run, and the layouts it rebuilds after
// each kind of change that marks them.

#include "UiTestScene.h"

#include "engine/scene/Template.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/SafeArea.h"

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace ui_test {
namespace {

// The order of -1 puts an instance before canvases of order 0, although it is created after them.
constexpr const char *kCanvasTemplate = R"({"root": {"name": "Popup", "components": [
  {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": -1}}]}})";
constexpr const char *kCellTemplate = R"({"root": {"name": "Cell", "components": [
  {"type": "RectTransform", "fields": {"sizeDelta": [30, 40]}}, {"type": "Image"}]}})";

class UiFrameTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        files.Add("Ui/Popup.json", kCanvasTemplate);
        files.Add("Ui/Cell.json", kCellTemplate);
    }

    // A null parent makes the copy a root object. If the layout fails to load, the expectation
    // prints the resource report and the result is null.
    SceneObject *Instantiate(const std::string &path, SceneObject *parent) {
        const auto *original = resources.Load<Template>(path);
        EXPECT_NE(original, nullptr) << path << ": " << resources.Report().ToString();
        return original != nullptr
                   ? scenes->Instantiate(*original, parent != nullptr ? &parent->GetTransform() : nullptr)
                   : nullptr;
    }
    // Asks the event system anew on each call, so a test can compare the list before and after an
    // edit.
    std::vector<std::string> CanvasNames() {
        std::vector<std::string> names;
        for (Canvas *canvas : events->Canvases())
            names.push_back(canvas->Name());
        return names;
    }
};

// ---- canvases ----

class UiFrameCanvases;

struct CanvasCase {
    const char *name;
    // Edits a scene of root canvases "A" and "B" (both order 0) after a first UI frame.
    std::function<void(UiFrameCanvases &, Canvas &a, Canvas &b)> edit;
    // Names in draw order, lowest sorting order first and sibling order between equals.
    std::vector<std::string> expected;

    friend void PrintTo(const CanvasCase &row, std::ostream *out) { *out << row.name; }
};

// The edits in the table are lambdas outside the class, so the accessors are public and the
// using-declarations open up the protected helpers of the base fixtures.
class UiFrameCanvases : public UiFrameTest, public ::testing::WithParamInterface<CanvasCase> {
public:
    SceneManager &Scenes() { return *scenes; }
    UiEventSystem &Events() { return *events; }
    // A plain rectangle root "Frame" that `child` moves under.
    SceneObject &FrameAround(Component &child) {
        // The frame starts without a canvas, so the child canvas is still a root at this point.
        // Callers then add a canvas to the returned object and see which of the two is served.
        SceneObject &frame = scenes->CreateObject("Frame");
        child.GetTransform().SetParent(&frame.AddComponent<RectTransform>().GetTransform(), false);
        return frame;
    }
    using UiFrameTest::CanvasNames;
    using UiFrameTest::Instantiate;
    using UiFrameTest::MakeCanvas;
};

TEST_P(UiFrameCanvases, AreTheActiveRootsInDrawOrder) {
    Canvas &a = MakeCanvas("A");
    Canvas &b = MakeCanvas("B");
    ASSERT_EQ(CanvasNames(), (std::vector<std::string>{"A", "B"}));
    // A full frame before the edit lets the event system settle on its canvases, so the edit has
    // to be noticed as a change and not picked up by a first collection.
    events->RefreshLayout();
    GetParam().edit(*this, a, b);
    EXPECT_EQ(CanvasNames(), GetParam().expected);
}

// A null parent moves the child to the scene root. The false argument keeps its local placement
// instead of its world position.
void Reparent(Component &child, Component *parent) {
    child.GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
}

// A canvas is listed while it is enabled, active along its whole parent chain and the topmost
// canvas of its tree. Each row breaks or restores one of these conditions, or changes the order. A
// nested canvas disappears from the list because it belongs to the tree of the one above.
INSTANTIATE_TEST_SUITE_P(
    Table, UiFrameCanvases,
    ::testing::Values(
        CanvasCase{"AddedMidRun", [](UiFrameCanvases &t, Canvas &, Canvas &) { t.MakeCanvas("C"); }, {"A", "B", "C"}},
        CanvasCase{"Disabled", [](UiFrameCanvases &, Canvas &, Canvas &b) { b.SetEnabled(false); }, {"A"}},
        CanvasCase{"EnabledAgain",
                   [](UiFrameCanvases &t, Canvas &, Canvas &b) {
                       b.SetEnabled(false);
                       // Checked halfway, so that the row cannot pass simply because disabling had
                       // no effect.
                       EXPECT_EQ(t.CanvasNames(), std::vector<std::string>{"A"});
                       b.SetEnabled(true);
                   },
                   {"A", "B"}},
        CanvasCase{
            "Deactivated", [](UiFrameCanvases &, Canvas &, Canvas &b) { b.GameObject().SetActive(false); }, {"A"}},
        CanvasCase{"DestroyedAtOnce",
                   [](UiFrameCanvases &t, Canvas &, Canvas &b) { t.Scenes().DestroyImmediate(b.GameObject()); },
                   {"A"}},
        CanvasCase{"DestroyedAtTheEndOfTheFrame",
                   [](UiFrameCanvases &t, Canvas &, Canvas &b) {
                       // This destruction is deferred: the canvas is served until the end of the
                       // frame, unlike with DestroyImmediate in the row above.
                       engine::Destroy(b.GameObject());
                       EXPECT_EQ(t.CanvasNames(), (std::vector<std::string>{"A", "B"})) << "pending";
                       t.Scenes().EndOfFrame();
                   },
                   {"A"}},
        CanvasCase{"OnAnInactiveParentUntilItIsActivated",
                   [](UiFrameCanvases &t, Canvas &, Canvas &) {
                       SceneObject &parent = t.Scenes().CreateObject("Parent");
                       parent.SetActive(false);
                       Canvas &c = t.MakeCanvas("C");
                       // The new canvas is itself active and enabled; only its parent keeps it
                       // out. Activating the parent must bring it back although nothing on the
                       // canvas changed.
                       c.GetTransform().SetParent(&parent.GetTransform(), false);
                       EXPECT_EQ(t.CanvasNames(), (std::vector<std::string>{"A", "B"}));
                       parent.SetActive(true);
                   },
                   {"A", "B", "C"}},
        CanvasCase{"MovedUnderAnotherCanvasJoinsItsTree",
                   [](UiFrameCanvases &, Canvas &a, Canvas &b) { Reparent(b, &a); },
                   {"A"}},
        CanvasCase{"MovedOutIsARootAgain",
                   [](UiFrameCanvases &t, Canvas &a, Canvas &b) {
                       Reparent(b, &a);
                       // The frame in between makes the event system see the canvas as nested
                       // before it becomes a root again.
                       t.Events().RefreshLayout();
                       Reparent(b, nullptr);
                   },
                   {"A", "B"}},
        CanvasCase{"SiblingOrderBreaksTies",
                   [](UiFrameCanvases &, Canvas &, Canvas &b) { b.GetTransform().SetAsFirstSibling(); },
                   {"B", "A"}},
        CanvasCase{"SortingOrderChangedMidRun",
                   [](UiFrameCanvases &, Canvas &a, Canvas &) { a.sortingOrder = 3; },
                   {"B", "A"}},
        CanvasCase{"ACanvasAddedAboveTakesTheRoot",
                   [](UiFrameCanvases &t, Canvas &, Canvas &b) { t.FrameAround(b).AddComponent<Canvas>(); },
                   {"A", "Frame"}},
        CanvasCase{"ADisabledCanvasAddedAboveHidesTheTree",
                   [](UiFrameCanvases &t, Canvas &, Canvas &b) {
                       SceneObject &frame = t.FrameAround(b);
                       EXPECT_EQ(t.CanvasNames(), (std::vector<std::string>{"A", "B"}));
                       // Built apart from the scene so that it can be disabled before it is
                       // attached. An enabled canvas disabled afterwards would run first and test
                       // something else.
                       auto disabled = std::make_unique<Canvas>();
                       disabled->SetEnabled(false); // never runs, yet it is the tree's root
                       frame.AddComponent(std::move(disabled));
                   },
                   {"A"}},
        CanvasCase{"InstantiatedFromATemplate",
                   [](UiFrameCanvases &t, Canvas &, Canvas &) { t.Instantiate("Ui/Popup", nullptr); },
                   {"Popup(Clone)", "A", "B"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- layouts ----

class UiFrameLayouts;

struct LayoutCase {
    const char *name;
    // Edits a row (400 x 100 at the screen's lower-left corner, no expanding,
    // no spacing) of "One" and "Two" (50 x 40 each) after a first UI frame.
    std::function<void(UiFrameLayouts &)> edit;
    // Only the children named here are checked, and each must still be under the row, because the
    // lookup goes through the row's own children.
    std::vector<std::pair<std::string, float>> expectedX; // screen x of named children

    friend void PrintTo(const LayoutCase &row, std::ostream *out) { *out << row.name; }
};

class UiFrameLayouts : public UiFrameTest, public ::testing::WithParamInterface<LayoutCase> {
public:
    // These three point into the scene and are set in SetUp, before a table row's edit runs.
    Canvas *canvas = nullptr;
    RectTransform *row = nullptr;
    HorizontalLayout *layout = nullptr;

    SceneManager &Scenes() { return *scenes; }
    UiEventSystem &Events() { return *events; }
    // The name must exist below the row: the result is dereferenced without a check, so a child
    // that was moved away or destroyed cannot be asked for.
    RectTransform &Child(const std::string &name) {
        return *row->GameObject().FindChild(name)->GetComponent<RectTransform>();
    }
    // At 30 wide, an added child differs from the 50-wide ones, but it is placed last and so does
    // not shift them.
    RectTransform &Add(Component &parent, const std::string &name) {
        return MakeRect(parent, name, {.size = {30, 40}});
    }
    // The left edge in screen pixels. The canvas has no scaler, so the expected values equal
    // layout units.
    float X(RectTransform &rect) { return ScreenRect(rect).x; }
    using UiFrameTest::Instantiate;

protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        canvas = &MakeCanvas("Ui");
        // With anchors and pivot at the lower-left corner the row starts at screen x = 0, so a
        // child's offset in the row is also its screen x.
        row =
            &MakeRect(*canvas, "Row", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {400, 100}});
        layout = &row->GameObject().AddComponent<HorizontalLayout>();
        // With expansion on, the 300 units left over from 400 could go to the children and change
        // the expected positions. Without it they are packed: One from 0 to 50, Two from 50 to
        // 100.
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        MakeRect(*row, "One", {.size = {50, 40}});
        MakeRect(*row, "Two", {.size = {50, 40}});
        // This frame does the first arrangement, so that a later rebuild comes from the edit
        // alone.
        events->RefreshLayout();
    }
};

TEST_P(UiFrameLayouts, RebuildInTheNextFrameAfterAChange) {
    // Confirms the starting point; several rows expect Two to be at 50 again afterwards.
    ASSERT_FLOAT_EQ(X(Child("Two")), 50.0f);
    GetParam().edit(*this);
    // One frame has to be enough, whatever kind of change the edit made.
    events->RefreshLayout();
    for (const auto &[name, x] : GetParam().expectedX)
        EXPECT_NEAR(X(Child(name)), x, 1e-3f) << name;
}

// The positions follow from packing the remaining children from the left: hiding One moves Two to
// 0, widening One to 80 moves Two to 80, and a third child lands at 50 + 50 = 100. None of the
// edits but the two that set layout fields calls MarkDirty, so the change itself has to mark the
// row.
INSTANTIATE_TEST_SUITE_P(
    Table, UiFrameLayouts,
    ::testing::Values(
        LayoutCase{"ChildAdded", [](UiFrameLayouts &t) { t.Add(*t.row, "Three"); }, {{"Two", 50}, {"Three", 100}}},
        LayoutCase{"ChildInstantiatedFromATemplate",
                   [](UiFrameLayouts &t) { t.Instantiate("Ui/Cell", &t.row->GameObject()); },
                   {{"Two", 50}, {"Cell(Clone)", 100}}},
        LayoutCase{
            "ChildHidden", [](UiFrameLayouts &t) { t.Child("One").GameObject().SetActive(false); }, {{"Two", 0}}},
        LayoutCase{"ChildShown",
                   [](UiFrameLayouts &t) {
                       t.Child("One").GameObject().SetActive(false);
                       // Lets the row close up without One, so that showing it again has to cause
                       // a second rebuild.
                       t.Events().RefreshLayout();
                       t.Child("One").GameObject().SetActive(true);
                   },
                   {{"One", 0}, {"Two", 50}}},
        LayoutCase{"ChildResized",
                   [](UiFrameLayouts &t) {
                       t.Child("One").SetSizeDelta({80, 40});
                   },
                   {{"Two", 80}}},
        LayoutCase{"ChildReordered",
                   [](UiFrameLayouts &t) { t.Child("Two").GetTransform().SetAsFirstSibling(); },
                   {{"Two", 0}, {"One", 50}}},
        LayoutCase{"ChildMovedAway",
                   [](UiFrameLayouts &t) { Reparent(t.Child("One"), t.canvas->GetComponent<RectTransform>()); },
                   {{"Two", 0}}},
        LayoutCase{"ChildMovedIn",
                   [](UiFrameLayouts &t) { Reparent(t.Add(*t.canvas, "Three"), t.row); },
                   {{"Two", 50}, {"Three", 100}}},
        LayoutCase{"ChildDestroyedAtOnce",
                   [](UiFrameLayouts &t) { t.Scenes().DestroyImmediate(t.Child("One").GameObject()); },
                   {{"Two", 0}}},
        LayoutCase{"ChildDestroyedAtTheEndOfTheFrame",
                   [](UiFrameLayouts &t) {
                       // A child waiting to be destroyed keeps its place through the next frame.
                       // The gap closes only after the end of the frame has removed it.
                       engine::Destroy(t.Child("One").GameObject());
                       t.Events().RefreshLayout();
                       EXPECT_FLOAT_EQ(t.X(t.Child("Two")), 50.0f) << "pending";
                       t.Scenes().EndOfFrame();
                   },
                   {{"Two", 0}}},
        LayoutCase{"ChildPlacedByCodeIsPlacedAgain",
                   [](UiFrameLayouts &t) {
                       // The layout owns the positions of its children, so a position set from
                       // code lasts only until the next rebuild, which it triggers itself.
                       t.Child("One").SetAnchoredPosition({300, -20});
                   },
                   {{"One", 0}}},
        LayoutCase{"OwnSizeChanged",
                   [](UiFrameLayouts &t) {
                       // Aligned to the right, the children depend on the row's width: in 200
                       // units their 100 start at 100, so One is at 100 and Two at 150. Aligned to
                       // the left they would not move and the row would prove nothing.
                       t.layout->childAlignment = TextAnchor::UpperRight;
                       t.layout->MarkDirty();
                       // Uses up the mark from the alignment change, so that only the new size can
                       // cause the last rebuild.
                       t.Events().RefreshLayout();
                       t.row->SetSizeDelta({200, 100});
                   },
                   {{"One", 100}, {"Two", 150}}},
        LayoutCase{"FieldChangedAndMarked",
                   [](UiFrameLayouts &t) {
                       t.layout->spacing = 10.0f;
                       // The layout's fields are plain data, so assigning one is not noticed. This
                       // call requests the rebuild that puts Two at 50 + 10 = 60.
                       t.layout->MarkDirty();
                   },
                   {{"Two", 60}}},
        LayoutCase{"ChildAddedWhileTheRowIsInactive",
                   [](UiFrameLayouts &t) {
                       t.row->GameObject().SetActive(false);
                       t.Add(*t.row, "Three");
                       // This frame passes while the row is inactive, so the new child must still
                       // be placed once the row is active again.
                       t.Events().RefreshLayout();
                       t.row->GameObject().SetActive(true);
                   },
                   {{"Two", 50}, {"Three", 100}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Counts its arrangements.
class CountingRow : public HorizontalLayout {
public:
    // Tests set this back to 0 after their setup, so that arrangements from building the scene do
    // not count.
    int arranged = 0;

protected:
    // Counts and then does the real work, so the children are placed as in a plain horizontal
    // layout.
    void Arrange(RectTransform &self, const std::vector<RectTransform *> &children) override {
        ++arranged;
        HorizontalLayout::Arrange(self, children);
    }
};

TEST_F(UiFrameTest, IdleFramesRebuildNothing) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &row = MakeRect(canvas, "Row", {.size = {400, 100}});
    auto &layout = row.GameObject().AddComponent<CountingRow>();
    RectTransform &cell = MakeRect(row, "Cell", {.size = {50, 40}});
    events->RefreshLayout();
    // The first frame has arranged the new row; from here on any count is a rebuild without a
    // cause.
    layout.arranged = 0;
    for (int i = 0; i < 3; ++i)
        events->RefreshLayout();
    EXPECT_EQ(layout.arranged, 0);
    cell.SetSizeDelta({60, 40});
    events->RefreshLayout();
    // The second refresh follows no change, so the count stays at 1 only if the first one cleared
    // the mark.
    events->RefreshLayout();
    EXPECT_EQ(layout.arranged, 1) << "one rebuild for one change";
}

TEST_F(UiFrameTest, AMarkedLayoutDestroyedBeforeTheFrameIsSkipped) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &gone = MakeRect(canvas, "Gone", {.size = {400, 100}});
    gone.GameObject().AddComponent<HorizontalLayout>();
    RectTransform &kept = MakeRect(canvas, "Kept", {.size = {400, 100}});
    auto &row = kept.GameObject().AddComponent<CountingRow>();
    // Resizing a child marks the layout above it. Both rows are therefore waiting when one of them
    // is destroyed.
    MakeRect(gone, "Cell").SetSizeDelta({10, 10});
    MakeRect(kept, "Cell").SetSizeDelta({10, 10});
    row.arranged = 0;
    // The pending work now refers to a destroyed layout, which the next frame has to pass over
    // without touching it and still reach the row that was kept.
    scenes->DestroyImmediate(gone.GameObject());
    events->RefreshLayout();
    EXPECT_EQ(row.arranged, 1);
}

TEST_F(UiFrameTest, AMarkedLayoutWaitsForItsCanvas) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &row =
        MakeRect(canvas, "Row", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {400, 100}});
    // Only widths matter here, as the test reads nothing but x, so the height setting keeps its
    // default.
    row.GameObject().AddComponent<HorizontalLayout>().childForceExpandWidth = false;
    RectTransform &one = MakeRect(row, "One", {.size = {50, 40}});
    RectTransform &two = MakeRect(row, "Two", {.size = {50, 40}});
    events->RefreshLayout();
    canvas.SetEnabled(false);
    // The change arrives while the canvas is disabled. The frame after it must leave the mark in
    // place; clearing it there would leave Two at 50 for good.
    one.SetSizeDelta({80, 40});
    events->RefreshLayout();
    EXPECT_FLOAT_EQ(ScreenRect(two).x, 50.0f) << "no rebuild under a disabled canvas";
    canvas.SetEnabled(true);
    events->RefreshLayout();
    EXPECT_FLOAT_EQ(ScreenRect(two).x, 80.0f);
}

// ---- canvases, rectangles and safe areas between frames ----

TEST_F(UiFrameTest, ACanvasIsPlacedAgainWhenItsScalerOrItsOwnPlacementChanges) {
    Canvas &canvas = MakeCanvas("Ui");
    auto &scaler = canvas.GameObject().AddComponent<CanvasScaler>();
    // Equal to the screen size, so the factor is 1 and the 100 by 100 corner starts at 720 - 100 =
    // 620 and 1280 - 100 = 1180.
    scaler.referenceResolution = {720.0f, 1280.0f};
    RectTransform &corner = MakeRect(canvas, "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}});
    events->RefreshLayout();
    ExpectRect(ScreenRect(corner), {620, 1180, 100, 100}, "reference size");

    // Twice the screen size gives a factor of 0.5: the rectangle shrinks to 50 by 50 and starts at
    // 670 and 1230. The field is assigned directly, with no mark, so the frame has to compare the
    // value itself.
    scaler.referenceResolution = {1440.0f, 2560.0f};
    events->RefreshLayout();
    ExpectRect(ScreenRect(corner), {670, 1230, 50, 50}, "half the factor");

    // Scale and position written to a canvas from outside are replaced in the next frame, which is
    // why the expected rectangle stays the same.
    canvas.GetTransform().SetLocalScale(glm::vec3(3.0f));
    canvas.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    events->RefreshLayout();
    ExpectRect(ScreenRect(corner), {670, 1230, 50, 50}, "the canvas owns its transform");
}

TEST_F(UiFrameTest, ARectangleMovedToAnotherParentIsPlacedAtOnce) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &small =
        MakeRect(canvas, "Small", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {100, 100}});
    RectTransform &large =
        MakeRect(canvas, "Large", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {300, 300}});
    // Anchored to the parent's upper-right corner with its pivot in its own, so the transform's
    // position equals that corner: (100, 100) in the small parent and (300, 300) in the large one.
    RectTransform &badge =
        MakeRect(small, "Badge", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {20, 20}});
    // The transform itself, as the renderer reads it (WorldCorners would refresh the chain first).
    EXPECT_EQ(badge.GetTransform().Position(), glm::vec3(100.0f, 100.0f, 0.0f)) << "the small parent's corner";
    Reparent(badge, &large);
    EXPECT_EQ(badge.GetTransform().Position(), glm::vec3(300.0f, 300.0f, 0.0f)) << "the large one's, before any frame";
}

TEST_F(UiFrameTest, AnchoredPositionCountsADirectMoveBeforeAnyFrame) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &rect = MakeRect(canvas, "Moved", {.position = {10.0f, 20.0f}});
    // Moves the transform without going through the rectangle: (10 + 5, 20 - 7) = (15, 13) has to
    // appear in the anchored position.
    rect.GetTransform().SetLocalPosition(rect.GetTransform().LocalPosition() + glm::vec3(5.0f, -7.0f, 0.0f));
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(15.0f, 13.0f));
    // Resizing places the rectangle again. Adding the direct move a second time at this point
    // would give (20, 6).
    rect.SetSizeDelta({50.0f, 50.0f});
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(15.0f, 13.0f)) << "taken in once, not twice";
}

TEST_F(UiFrameTest, SafeAreasFollowTheScreenAndCanvasesMidRun) {
    Canvas &canvas = MakeCanvas("Ui");
    RectTransform &area = MakeRect(canvas, "Safe");
    area.GameObject().AddComponent<SafeArea>();
    events->RefreshLayout();
    ExpectRect(ScreenRect(area), {0, 0, 720, 1280}, "whole screen");

    // Leaves 40 pixels free at the bottom and 1280 - 40 - 1180 = 60 at the top.
    Screen::SetSafeArea({0.0f, 40.0f, 720.0f, 1180.0f});
    events->RefreshLayout();
    ExpectRect(ScreenRect(area), {0, 40, 720, 1180}, "clear of the cut-outs");

    canvas.SetEnabled(false);
    Screen::SetSafeArea({0.0f, 0.0f, 720.0f, 1200.0f});
    // This frame runs while the canvas is disabled. The new safe area must not count as handled
    // here, or the rectangle would keep the old one after the canvas returns.
    events->RefreshLayout();
    canvas.SetEnabled(true);
    events->RefreshLayout();
    ExpectRect(ScreenRect(area), {0, 0, 720, 1200}, "fitted once its canvas is back");
}

} // namespace
} // namespace ui_test
