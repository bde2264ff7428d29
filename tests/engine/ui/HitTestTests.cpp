#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"

#include <functional>
#include <vector>

namespace ui_test {
namespace {

class HitTest;

struct HitCase {
    const char *name;
    std::function<void(HitTest &)> build;
    glm::vec2 tap;
    const char *expectedClick; // "" for no click at all
    glm::vec2 screen{720.0f, 1280.0f};
};

class HitTest : public UiTestScene, public ::testing::WithParamInterface<HitCase> {
public:
    std::vector<std::string> clicks;

    Button &Add(Component &parent, const std::string &name, const RectPlacement &placement = {}) {
        Button &button = MakeButton(parent, name, placement);
        button.OnClick().Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }
    engine::Canvas &NewCanvas(const std::string &name, int order = 0) { return MakeCanvas(name, order); }
    // A plain image covering the screen's middle, with a canvas group.
    CanvasGroup &Cover(Component &parent, bool blocksRaycasts) {
        RectTransform &rect = MakeRect(parent, "Cover", {.size = {600.0f, 600.0f}});
        rect.GameObject().AddComponent<Image>();
        auto &group = rect.GameObject().AddComponent<CanvasGroup>();
        group.blocksRaycasts = blocksRaycasts;
        return group;
    }
    // A 1080x1920 reference; a 100-unit button whose lower-left corner is at (300, 600) units.
    void ScaledButton(float match) {
        engine::Canvas &canvas = NewCanvas("Scaled");
        auto &scaler = canvas.GameObject().AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080.0f, 1920.0f};
        scaler.matchWidthOrHeight = match;
        canvas.Refresh();
        Add(canvas, "Scaled", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {300, 600}});
    }
};

const glm::vec2 kCentre{360.0f, 640.0f};

TEST_P(HitTest, TapClicksTheTopmostTarget) {
    const HitCase &c = GetParam();
    Screen::SetSize(c.screen);
    c.build(*this);
    events->RefreshLayout();
    events->Tap(c.tap);
    std::vector<std::string> expected;
    if (std::string(c.expectedClick) != "")
        expected.push_back(c.expectedClick);
    EXPECT_EQ(clicks, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{"LaterSiblingDrawsOverEarlier",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  t.Add(canvas, "First");
                                  t.Add(canvas, "Second");
                              },
                              kCentre, "Second"},
                      HitCase{"EarlierSiblingWhereTheLaterDoesNotReach",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  t.Add(canvas, "First", {.size = {300, 300}});
                                  t.Add(canvas, "Second", {.position = {100, 0}});
                              },
                              kCentre - glm::vec2(100, 0), "First"},
                      HitCase{"ChildDrawsOverItsParent",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  Button &parent = t.Add(canvas, "Parent", {.size = {300, 300}});
                                  t.Add(parent, "Child");
                              },
                              kCentre, "Child"},
                      HitCase{"HigherSortOrderWinsWhateverTheSceneOrder",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("High", 10), "Top");
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                              },
                              kCentre, "Top"},
                      HitCase{"EqualSortOrderLaterCanvasWins",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("A", 3), "A");
                                  t.Add(t.NewCanvas("B", 3), "B");
                              },
                              kCentre, "B"},
                      HitCase{"BlockingGroupStopsThePointer",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  t.Cover(t.NewCanvas("High", 1), true);
                              },
                              kCentre, ""},
                      HitCase{"GroupThatDoesNotBlockLetsThePointerThrough",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  CanvasGroup &group = t.Cover(t.NewCanvas("High", 1), false);
                                  t.Add(group,
                                        "UnderGroup"); // a button inside a pass-through group is no target either
                              },
                              kCentre, "Bottom"},
                      HitCase{"NonInteractableButtonTakesTheTapWithoutClicking",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  t.Add(t.NewCanvas("High", 1), "Top").interactable = false;
                              },
                              kCentre, ""},
                      HitCase{"NonInteractableGroupSilencesItsButtons",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  Button &top = t.Add(canvas, "Top");
                                  top.GameObject().AddComponent<CanvasGroup>().interactable = false;
                              },
                              kCentre, ""},
                      HitCase{"InactiveButtonIsPassedOver",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  t.Add(t.NewCanvas("High", 1), "Top").GameObject().SetActive(false);
                              },
                              kCentre, "Bottom"},
                      HitCase{"DisabledButtonComponentTakesTheTapWithoutClicking",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  t.Add(t.NewCanvas("High", 1), "Top").SetEnabled(false);
                              },
                              kCentre, ""},
                      HitCase{"ImageThatIsNoPointerTargetIsPassedOver",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  t.Add(t.NewCanvas("High", 1), "Top").GetComponent<Image>()->raycastTarget = false;
                              },
                              kCentre, "Bottom"},
                      HitCase{"TapOutsideEveryTargetClicksNothing",
                              [](HitTest &t) { t.Add(t.NewCanvas("Ui"), "Only"); },
                              {10.0f, 10.0f},
                              ""},
                      HitCase{"Reference1080x1920On720x1280MatchWidth",
                              [](HitTest &t) { t.ScaledButton(0.0f); },
                              {230.0f, 430.0f},
                              "Scaled"},
                      HitCase{"Reference1080x1920On720x1280MatchHeight",
                              [](HitTest &t) { t.ScaledButton(1.0f); },
                              {230.0f, 430.0f},
                              "Scaled"},
                      HitCase{"Reference1080x1920On720x1280MissBeyondTheScaledEdge",
                              [](HitTest &t) { t.ScaledButton(1.0f); },
                              {270.0f, 470.0f},
                              ""},
                      HitCase{"Reference1080x1920On720x1600MatchWidth",
                              [](HitTest &t) { t.ScaledButton(0.0f); },
                              {230.0f, 430.0f},
                              "Scaled",
                              {720.0f, 1600.0f}},
                      HitCase{"Reference1080x1920On720x1600MatchHeightMovesTheButton",
                              [](HitTest &t) { t.ScaledButton(1.0f); },
                              {230.0f, 430.0f},
                              "",
                              {720.0f, 1600.0f}},
                      HitCase{"Reference1080x1920On720x1600MatchHeightHitsTheMovedButton",
                              [](HitTest &t) { t.ScaledButton(1.0f); },
                              {300.0f, 540.0f},
                              "Scaled",
                              {720.0f, 1600.0f}}),
    [](const ::testing::TestParamInfo<HitCase> &info) { return std::string(info.param.name); });

TEST(CanvasScaler, BlendsTheTwoRatiosInLogSpace) {
    CanvasScaler scaler;
    scaler.referenceResolution = {1000.0f, 1000.0f};
    scaler.matchWidthOrHeight = 0.5f;
    // Width ratio 4, height ratio 1: the log-space midpoint is 2, where a linear blend would give 2.5.
    EXPECT_FLOAT_EQ(scaler.FactorFor({4000.0f, 1000.0f}), 2.0f);
    scaler.matchWidthOrHeight = 7.0f; // clamped to height
    EXPECT_FLOAT_EQ(scaler.FactorFor({4000.0f, 1000.0f}), 1.0f);
}

} // namespace
} // namespace ui_test
