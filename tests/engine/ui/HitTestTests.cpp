/*
 * Checks which button, if any, receives a tap when siblings, canvases, groups, scaling and cameras
 * compete for it. Tables of cases supply a function that builds a scene, a tap and the expected
 * button name; a parameterised test body builds the scene, refreshes the layout, taps once and
 * compares the names that were clicked. Screen cases tap in pixels, while world cases name a world
 * point that the main camera projects to a pixel. Layout must be refreshed between building and
 * tapping, since hits depend on the final rectangles. A few single tests cover the scale formula,
 * a world-space slider and a world canvas with no camera.
 */
#include "UiTestScene.h"

#include "engine/camera/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

#include <functional>
#include <ostream>
#include <vector>

namespace ui_test {
namespace {

// Declared early because the two types need each other: a row's build function takes the fixture,
// and the fixture is parameterised on the row.
class HitTest;

struct HitCase {
    const char *name;
    // Runs inside the test body, not when the table is created, so a scene exists by then.
    std::function<void(HitTest &)> build;
    glm::vec2 tap;
    const char *expectedClick; // "" for no click at all
    // Last and defaulted, so only rows about another screen shape have to give it.
    glm::vec2 screen{720.0f, 1280.0f};

    friend void PrintTo(const HitCase &row, std::ostream *out) { *out << row.name; }
};

// The members are public because the lambdas in the table are not members and work on the fixture
// from outside.
class HitTest : public UiTestScene, public ::testing::WithParamInterface<HitCase> {
public:
    // Names in the order clicked. A tap that reached two buttons would leave two entries and fail
    // the comparison.
    std::vector<std::string> clicks;

    Button &Add(Component &parent, const std::string &name, const RectPlacement &placement = {}) {
        Button &button = MakeButton(parent, name, placement);
        // The name is captured by copy, since the parameter is a reference that may be gone when
        // the click comes.
        button.OnClick().Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }
    engine::Canvas &NewCanvas(const std::string &name, int order = 0) { return MakeCanvas(name, order); }
    // A plain image covering the screen's middle, with a canvas group.
    CanvasGroup &Cover(Component &parent, bool blocksRaycasts) {
        // Covers x = 60 to 660 and y = 340 to 940, well past the default button in the middle. It
        // has no click handler, so it can only stop a tap or let it by.
        RectTransform &rect = MakeRect(parent, "Cover", {.size = {600.0f, 600.0f}});
        rect.GameObject().AddComponent<Image>();
        auto &group = rect.GameObject().AddComponent<CanvasGroup>();
        group.blocksRaycasts = blocksRaycasts;
        return group;
    }
    // A 1080x1920 reference; a 100-unit button whose lower-left corner is at (300, 600) units.
    void ScaledButton(float match) {
        // At 720x1280 both ratios are 2/3 (720 / 1080 and 1280 / 1920), so either match puts the
        // button at x 200 to 266.7 and y 400 to 466.7. That holds (230, 430) and just excludes
        // (270, 470). At 720x1600 the height ratio is 1600 / 1920 = 0.833, which moves the button
        // to x 250 to 333.3 and y 500 to 583.3: (230, 430) now misses and (300, 540) hits.
        // Matching width keeps 2/3 there.
        engine::Canvas &canvas = NewCanvas("Scaled");
        auto &scaler = canvas.GameObject().AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080.0f, 1920.0f};
        scaler.matchWidthOrHeight = match;
        // Brings the canvas up to date with the scaler settings just made, before the button is
        // added.
        canvas.Refresh();
        Add(canvas, "Scaled", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {300, 600}});
    }
};

const glm::vec2 kCentre{360.0f, 640.0f};

// One click on `expected`, or none at all when it is "".
void ExpectClicks(const std::vector<std::string> &clicks, const std::string &expected, const char *name) {
    // Comparing whole vectors also rejects a second click on the right button.
    EXPECT_EQ(clicks, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected}) << name;
}

TEST_P(HitTest, TapClicksTheTopmostTarget) {
    const HitCase &c = GetParam();
    // Comes before build because ScaledButton refreshes its canvas while building, when the row's
    // screen size must already apply.
    Screen::SetSize(c.screen);
    c.build(*this);
    events->RefreshLayout();
    events->Tap(c.tap);
    ExpectClicks(clicks, c.expectedClick, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{"LaterSiblingDrawsOverEarlier",
                              [](HitTest &t) {
                                  // Both buttons fill the same rectangle, so only their order
                                  // under the canvas can decide.
                                  auto &canvas = t.NewCanvas("Ui");
                                  t.Add(canvas, "First");
                                  t.Add(canvas, "Second");
                              },
                              kCentre, "Second"},
                      HitCase{"EarlierSiblingWhereTheLaterDoesNotReach",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  // First spans x = 210 to 510 and Second 410 to 510. The tap at x
                                  // = 260 is on First alone, so being later does not help Second.
                                  t.Add(canvas, "First", {.size = {300, 300}});
                                  t.Add(canvas, "Second", {.position = {100, 0}});
                              },
                              kCentre - glm::vec2(100, 0), "First"},
                      HitCase{"ChildDrawsOverItsParent",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  // The parent contains the child's whole area, yet only "Child"
                                  // is expected: a click the child handles does not go on to the
                                  // parent.
                                  Button &parent = t.Add(canvas, "Parent", {.size = {300, 300}});
                                  t.Add(parent, "Child");
                              },
                              kCentre, "Child"},
                      HitCase{"HigherSortOrderWinsWhateverTheSceneOrder",
                              [](HitTest &t) {
                                  // The higher canvas is created first, so a rule based on
                                  // creation order would pick "Bottom" and fail.
                                  t.Add(t.NewCanvas("High", 10), "Top");
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                              },
                              kCentre, "Top"},
                      HitCase{"EqualSortOrderLaterCanvasWins",
                              [](HitTest &t) {
                                  // With the sort order tied at 3, the canvas created later counts
                                  // as the upper one.
                                  t.Add(t.NewCanvas("A", 3), "A");
                                  t.Add(t.NewCanvas("B", 3), "B");
                              },
                              kCentre, "B"},
                      HitCase{"BlockingGroupStopsThePointer",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  // The cover has nothing to click, but the tap still ends there
                                  // and does not fall through to "Bottom".
                                  t.Cover(t.NewCanvas("High", 1), true);
                              },
                              kCentre, ""},
                      HitCase{"GroupThatDoesNotBlockLetsThePointerThrough",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  CanvasGroup &group = t.Cover(t.NewCanvas("High", 1), false);
                                  // It sits exactly over "Bottom" and inherits the group's setting
                                  // through its parent, so the tap passes both it and the cover's
                                  // image.
                                  t.Add(group,
                                        "UnderGroup"); // a button inside a pass-through group is no target either
                              },
                              kCentre, "Bottom"},
                      HitCase{"NonInteractableButtonTakesTheTapWithoutClicking",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  // Refusing the click is not the same as being transparent: the
                                  // button still hides the one below it.
                                  t.Add(t.NewCanvas("High", 1), "Top").interactable = false;
                              },
                              kCentre, ""},
                      HitCase{"NonInteractableGroupSilencesItsButtons",
                              [](HitTest &t) {
                                  auto &canvas = t.NewCanvas("Ui");
                                  Button &top = t.Add(canvas, "Top");
                                  // The group is on the button's own object, so it governs that
                                  // object as well as its children.
                                  top.GameObject().AddComponent<CanvasGroup>().interactable = false;
                              },
                              kCentre, ""},
                      HitCase{"InactiveButtonIsPassedOver",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  // Unlike a non-interactable button, an inactive one is no
                                  // obstacle, and the tap reaches the canvas below.
                                  t.Add(t.NewCanvas("High", 1), "Top").GameObject().SetActive(false);
                              },
                              kCentre, "Bottom"},
                      HitCase{"DisabledButtonComponentTakesTheTapWithoutClicking",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  // Only the Button component is off; its object and image stay
                                  // active and still catch the tap.
                                  t.Add(t.NewCanvas("High", 1), "Top").SetEnabled(false);
                              },
                              kCentre, ""},
                      HitCase{"ImageThatIsNoPointerTargetIsPassedOver",
                              [](HitTest &t) {
                                  t.Add(t.NewCanvas("Low", 0), "Bottom");
                                  // The button itself stays enabled and interactable. Hits are
                                  // found through the image, so clearing raycastTarget takes the
                                  // whole button out of the search.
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
    // Needs no scene: FactorFor works from the scaler's settings and the size passed in.
    CanvasScaler scaler;
    scaler.referenceResolution = {1000.0f, 1000.0f};
    scaler.matchWidthOrHeight = 0.5f;
    // Width ratio 4, height ratio 1: the log-space midpoint is 2, where a linear blend would give 2.5.
    EXPECT_FLOAT_EQ(scaler.FactorFor({4000.0f, 1000.0f}), 2.0f);
    // Without the clamp, 7 would extrapolate far beyond the height ratio: 2^(2 * (1 - 7)) = 2^-12
    // instead of 1.
    scaler.matchWidthOrHeight = 7.0f; // clamped to height
    EXPECT_FLOAT_EQ(scaler.FactorFor({4000.0f, 1000.0f}), 1.0f);
}

// World-space canvases take pointers through the camera they are seen by.
class WorldHitTest;

// Targets are given as world points so the rows hold without knowing the camera's projection; the
// test body turns them into pixels.
struct WorldHitCase {
    const char *name;
    std::function<void(WorldHitTest &)> build;
    glm::vec3 tapAt;           // a world point, tapped where the main camera shows it
    const char *expectedClick; // "" for no click at all

    friend void PrintTo(const WorldHitCase &row, std::ostream *out) { *out << row.name; }
};

class WorldHitTest : public UiTestScene, public ::testing::WithParamInterface<WorldHitCase> {
public:
    std::vector<std::string> clicks;
    // Set at the start of a test body, before the scene is built; the projection of taps goes
    // through it.
    engine::Camera *mainCamera = nullptr;

    // A camera at `position` looking along +Z.
    engine::Camera &NewCamera(const std::string &name, glm::vec3 position, bool isMain) {
        SceneObject &object = scenes->CreateObject(name);
        // Only the main camera gets the tag. Another camera has to be named by a canvas to be
        // used.
        if (isMain)
            object.SetTag(engine::Camera::kMainCameraTag);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<engine::Camera>();
    }
    // A 2 x 2 unit world canvas centred on `centre` (200 canvas units at 0.01).
    engine::Canvas &NewWorldCanvas(const std::string &name, glm::vec3 centre, int order = 0) {
        SceneObject &object = scenes->CreateObject(name);
        auto &rect = object.AddComponent<RectTransform>();
        engine::Canvas &canvas = object.AddComponent<engine::Canvas>();
        canvas.renderMode = CanvasRenderMode::WorldSpace;
        canvas.sortingOrder = order;
        rect.SetSizeDelta({200.0f, 200.0f});
        object.GetTransform().SetPosition(centre);
        // Scales everything on the canvas, so 200 units become 2 and a default 100-unit button
        // becomes 1 unit wide.
        object.GetTransform().SetLocalScale(glm::vec3(0.01f));
        return canvas;
    }
    // A canvas turned 60 degrees about Y, its button 0.5 to 1 unit right of the centre along it.
    void TiltedSign() {
        engine::Canvas &canvas = NewWorldCanvas("Sign", {0, 0, 0});
        // The turn carries the canvas's own x axis to (cos 60, 0, -sin 60) = (0.5, 0, -0.866). A
        // point 0.75 along it is (0.375, 0, -0.6495), the tap in the row that hits.
        canvas.GetTransform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
        // Covers 50 to 100 canvas units from the centre. If the tilt were ignored, the hitting
        // row's ray would cross z = 0 at x = 0.375 * 10 / 9.35 = 0.40, short of the button, and
        // the missing row's at 0.61, on it. Both rows therefore fail without the rotation.
        Add(canvas, "Right", {.position = {75, 0}, .size = {50, 100}});
    }
    engine::Canvas &NewScreenCanvas(const std::string &name, int order) { return MakeCanvas(name, order); }
    // A 1 x 1 unit button at the canvas's centre.
    Button &Add(Component &parent, const std::string &name, const RectPlacement &placement = {}) {
        Button &button = MakeButton(parent, name, placement);
        button.OnClick().Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }
};

TEST_P(WorldHitTest, TapClicksThroughTheCanvasCamera) {
    const WorldHitCase &c = GetParam();
    // Ten units in front of the origin on the -Z side, so canvases around z = 0 are in view. It
    // has to exist before WorldToScreenPoint is used below.
    mainCamera = &NewCamera("Main", {0.0f, 0.0f, -10.0f}, true);
    c.build(*this);
    events->RefreshLayout();
    glm::vec3 screen = mainCamera->WorldToScreenPoint(c.tapAt);
    // The depth in z is dropped; a tap is only a pixel.
    events->Tap(glm::vec2(screen));
    ExpectClicks(clicks, c.expectedClick, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldHitTest,
    ::testing::Values(WorldHitCase{"ButtonSeenByTheMainCamera",
                                   [](WorldHitTest &t) {
                                       // The button spans x = 0.5 to 1.5 and y = 1.5 to 2.5, and
                                       // the tap is near its upper right corner.
                                       t.Add(t.NewWorldCanvas("Sign", {1, 2, 0}), "Sign");
                                   },
                                   {1.4f, 2.4f, 0.0f},
                                   "Sign"},
                      WorldHitCase{"TapBesideTheButton",
                                   [](WorldHitTest &t) {
                                       // x = 1.6 is past the button's edge at 1.5 but still on the
                                       // canvas, which reaches to 2.
                                       t.Add(t.NewWorldCanvas("Sign", {1, 2, 0}), "Sign");
                                   },
                                   {1.6f, 2.0f, 0.0f},
                                   ""},
                      WorldHitCase{"TiltedCanvasIsHitWhereTheRayMeetsItsPlane",
                                   [](WorldHitTest &t) { t.TiltedSign(); },
                                   {0.375f, 0.0f, -0.6495f}, // 0.75 units along the canvas
                                   "Right"},
                      WorldHitCase{"TiltedCanvasIsMissedJustPastTheButtonEdge",
                                   [](WorldHitTest &t) { t.TiltedSign(); },
                                   {0.55f, 0.0f, -0.9526f}, // 1.1 units along: a plane facing the camera would hit
                                   ""},
                      WorldHitCase{"CanvasBehindTheCameraIsNotHit",
                                   [](WorldHitTest &t) {
                                       // Ten units behind the camera and straight in line with the
                                       // tap. Extending the ray backwards would meet the button,
                                       // so only crossings in front may count.
                                       t.Add(t.NewWorldCanvas("Behind", {0, 0, -20}), "Behind");
                                   },
                                   {0.0f, 0.0f, 0.0f}, // the mirror image of its centre
                                   ""},
                      WorldHitCase{"HigherSortOrderWinsOverANearerCanvas",
                                   [](WorldHitTest &t) {
                                       // At z = 5 this canvas is farther from the camera than the
                                       // other one at z = 0; sort order is compared before
                                       // distance.
                                       t.Add(t.NewWorldCanvas("High", {0, 0, 5}, 2), "High");
                                       t.Add(t.NewWorldCanvas("Low", {0, 0, 0}, 1), "Low");
                                   },
                                   {0.0f, 0.0f, 0.0f},
                                   "High"},
                      WorldHitCase{"OwnWorldCameraIsUsedOverTheMainOne",
                                   [](WorldHitTest &t) {
                                       // Its camera sees the canvas two units to the left of where the main one does.
                                       engine::Canvas &canvas = t.NewWorldCanvas("Sign", {2, 0, 0});
                                       // The tap is the middle of the screen, where this camera
                                       // looks straight at the canvas centre. The main camera
                                       // would see x = 0 there, left of the button's 1.5 to 2.5,
                                       // so falling back to it would miss.
                                       canvas.worldCamera = &t.NewCamera("Own", {2, 0, -10}, false).GameObject();
                                       t.Add(canvas, "Sign");
                                   },
                                   {0.0f, 0.0f, 0.0f},
                                   "Sign"},
                      WorldHitCase{"OverlayCanvasAboveCoversTheWorldButton",
                                   [](WorldHitTest &t) {
                                       t.Add(t.NewWorldCanvas("Sign", {0, 0, 0}), "Sign");
                                       // Order 5 against the world canvas's default 0, with both
                                       // buttons under the tapped pixel.
                                       t.Add(t.NewScreenCanvas("Hud", 5), "Hud");
                                   },
                                   {0.0f, 0.0f, 0.0f},
                                   "Hud"},
                      WorldHitCase{"InactiveWorldButtonIsPassedOver",
                                   [](WorldHitTest &t) {
                                       // The button is the only target, so skipping it leaves no
                                       // click.
                                       t.Add(t.NewWorldCanvas("Sign", {0, 0, 0}), "Sign").GameObject().SetActive(false);
                                   },
                                   {0.0f, 0.0f, 0.0f},
                                   ""}),
    [](const ::testing::TestParamInfo<WorldHitCase> &info) { return std::string(info.param.name); });

// Shares the fixture with the parameterised cases but has no row of its own, so GetParam must not
// be called here.
TEST_F(WorldHitTest, SliderOnAWorldCanvasFollowsTheDrag) {
    mainCamera = &NewCamera("Main", {0.0f, 0.0f, -10.0f}, true);
    // A track two units wide, from x = -1 to 1.
    RectTransform &track = MakeRect(NewWorldCanvas("Panel", {0, 0, 0}), "Slider", {.size = {200, 40}});
    track.GameObject().AddComponent<Image>();
    Slider &slider = track.GameObject().AddComponent<Slider>();
    slider.SetRange(0.0f, 1.0f);
    events->RefreshLayout();
    // Turns an x position on the track's centre line into the pixel where the main camera shows
    // it.
    auto at = [&](float x) { return glm::vec2(mainCamera->WorldToScreenPoint({x, 0.0f, 0.0f})); };
    // x = 0.5 is 1.5 of the 2 units from the left end, hence 0.75; likewise -0.5 gives 0.5 / 2 =
    // 0.25.
    events->PointerDown(1, at(0.5f));
    EXPECT_NEAR(slider.Value(), 0.75f, 1e-4f);
    events->PointerMove(1, at(-0.5f));
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-4f);
    // Two units past the left end, so the release clamps to the minimum.
    events->PointerUp(1, at(-3.0f));
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
}

// Uses the plain base fixture, so no camera is created. With neither a worldCamera nor a main
// camera there is no ray to cast, and a tap in the middle of the screen must simply find nothing.
TEST_F(UiTestScene, WorldCanvasWithoutAnyCameraTakesNoPointer) {
    SceneObject &object = scenes->CreateObject("Sign");
    object.AddComponent<RectTransform>().SetSizeDelta({200.0f, 200.0f});
    object.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    object.GetTransform().SetLocalScale(glm::vec3(0.01f));
    int clicks = 0;
    MakeButton(*object.GetComponent<Canvas>(), "Sign").OnClick().Subscribe([&] { ++clicks; });
    events->RefreshLayout();
    events->Tap({360.0f, 640.0f});
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace ui_test
