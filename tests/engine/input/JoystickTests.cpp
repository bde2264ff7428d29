/*
 * Drives one on-screen stick through its inputs and checks the direction it reports: pointer
 * events sent straight to the event system, held keys, and whole UI frames fed from a
 * ScriptedInput or a replayed script. The fixture builds the canvas, stick and handle afresh for
 * each test. Where a UI frame is involved the order is fixed: change the input, run Update, check
 * the stick, then call NextFrame. A dragging pointer takes precedence over keys, and directions
 * are never longer than 1.
 */
#include "engine/ui/UiTestScene.h"

#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/kernel/Log.h"
#include "engine/ui/Joystick.h"

#include <initializer_list>
#include <ostream>
#include <vector>

namespace ui_test {
namespace {

// Each component of a unit vector at 45 degrees, 1 / sqrt(2).
constexpr float kDiagonal = 0.70710678f;

// Compares with a tolerance because normalised directions are rounded, and names the axis that is
// off.
void ExpectVector(glm::vec2 actual, glm::vec2 expected, const std::string &what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << ": x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << ": y";
}

// A 200x200 stick whose centre sits at (360, 300) on a 720x1280 screen.
class JoystickTest : public UiTestScene {
protected:
    Canvas *canvas = nullptr;
    Joystick *stick = nullptr;
    RectTransform *handle = nullptr;
    const glm::vec2 centre{360.0f, 300.0f};

    void SetUp() override {
        UiTestScene::SetUp();
        canvas = &MakeCanvas("Ui");
        // Both anchors sit at the middle of the bottom edge, x = 0.5 * 720 = 360, and the position
        // lifts the stick by 300. Half of its 200 size gives the radius of 100 that the tests'
        // offsets are measured against.
        RectTransform &area =
            MakeRect(*canvas, "Joystick",
                     {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .position = {0, 300}, .size = {200, 200}});
        area.GameObject().AddComponent<Image>();
        handle = &MakeRect(area, "Handle", {.size = {60, 60}});
        handle->GameObject().AddComponent<Image>();
        stick = &area.GameObject().AddComponent<Joystick>();
        stick->handle = handle;
    }
};

TEST_F(JoystickTest, DragTiltsTheAxesAndTheHandle) {
    // The tilt is the offset over the radius: 50 / 100 = 0.5.
    events->PointerDown(1, centre + glm::vec2(50, 0));
    ExpectVector(stick->Direction(), {0.5f, 0.0f}, "pressed half a radius right");
    events->PointerMove(1, centre + glm::vec2(0, -100));
    ExpectVector(stick->Direction(), {0.0f, -1.0f}, "a full radius down");
    // The offset is about 424 long, so it is cut to the rim. The handle follows the cut direction
    // and stops at x = 100 * 0.7071, about 70.7, not at 300.
    events->PointerMove(1, centre + glm::vec2(300, 300));
    ExpectVector(stick->Direction(), {kDiagonal, kDiagonal}, "beyond the rim: length 1");
    EXPECT_NEAR(handle->AnchoredPosition().x, 100.0f * kDiagonal, 1e-3f);
    events->PointerUp(1, centre + glm::vec2(300, 300));
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "released");
    EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, EmptyPointerUpReleasesAHeldStick) {
    events->PointerDown(1, centre + glm::vec2(80, 0));
    // Finger 1 has sent no pointer up of its own, so the move that follows reaches a stick that
    // must already have let go of it.
    stick->OnPointerUp(PointerEventData{}); // what hiding the stick sends
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "released by the game");
    EXPECT_FALSE(stick->IsDragged());
    events->PointerMove(1, centre + glm::vec2(90, 0));
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "the old finger no longer steers");
}

TEST_F(JoystickTest, HidingTheStickStopsIt) {
    events->PointerDown(1, centre + glm::vec2(80, 0));
    // Hidden in the middle of a drag: the direction has to drop at once, and the finger's later
    // move and release must not bring it back.
    stick->GameObject().SetActive(false);
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "hidden");
    events->PointerMove(1, centre + glm::vec2(0, 80));
    events->PointerUp(1, centre);
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "still hidden");
}

TEST_F(JoystickTest, ASecondFingerDoesNotTakeTheStick) {
    events->PointerDown(1, centre + glm::vec2(50, 0));
    events->PointerDown(2, centre + glm::vec2(0, 50));
    // Releasing the second finger must not end the first one's drag either.
    events->PointerUp(2, centre + glm::vec2(0, 50));
    ExpectVector(stick->Direction(), {0.5f, 0.0f}, "first finger keeps it");
}

struct KeyCase {
    const char *name;
    std::vector<Key> held;
    glm::vec2 expected;

    friend void PrintTo(const KeyCase &row, std::ostream *out) { *out << row.name; }
};

// JoystickTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JoystickKeys : public JoystickTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(JoystickKeys, DriveTheAxes) {
    ScriptedInput input;
    for (Key key : GetParam().held)
        input.SetKey(key, true);
    // Called directly, without a UI frame, so only the mapping from keys to direction is under
    // test.
    stick->UpdateFromKeys(input);
    ExpectVector(stick->Direction(), GetParam().expected, GetParam().name);
}

// Each axis is the sum of its two sides, and a side counts once however many of its keys are held.
// Up and Right give (1, 1), which is scaled to length 1; Up and S give 1 - 1 = 0.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickKeys,
                         ::testing::Values(KeyCase{"None", {}, {0, 0}}, KeyCase{"W", {Key::W}, {0, 1}},
                                           KeyCase{"Right", {Key::Right}, {1, 0}}, KeyCase{"S", {Key::S}, {0, -1}},
                                           KeyCase{"UpRightNormalised", {Key::Up, Key::Right}, {kDiagonal, kDiagonal}},
                                           KeyCase{
                                               "WasdDiagonalNormalised", {Key::S, Key::A}, {-kDiagonal, -kDiagonal}},
                                           KeyCase{"ArrowAndLetterOfOneSideCountOnce", {Key::Left, Key::A}, {-1, 0}},
                                           KeyCase{"OppositeKeysCancel", {Key::Up, Key::S}, {0, 0}}),
                         [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(JoystickTest, KeysWaitWhileAPointerDrags) {
    ScriptedInput input;
    // W stays held throughout the drag, so the keys can take over after the release without a new
    // press.
    input.SetKey(Key::W, true);
    events->PointerDown(1, centre + glm::vec2(50, 0));
    stick->UpdateFromKeys(input);
    ExpectVector(stick->Direction(), {0.5f, 0.0f}, "the finger wins");
    events->PointerUp(1, centre);
    stick->UpdateFromKeys(input);
    ExpectVector(stick->Direction(), {0.0f, 1.0f}, "keys again once released");
    input.SetKey(Key::W, false);
    stick->UpdateFromKeys(input);
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "key released");
}

// The whole path a device takes: touches in the input, the UI frame, the stick.
TEST_F(JoystickTest, TouchesAndKeysFromTheInputMoveTheStick) {
    ScriptedInput input;
    UiEventSystem system(*scenes, &input);
    input.Press(7, centre + glm::vec2(-100, 0));
    system.Update();
    ExpectVector(stick->Direction(), {-1.0f, 0.0f}, "touch down");
    // NextFrame comes after Update. Called between Press and Update it would end the touch's Began
    // phase before the UI frame could see it, and after Release it would remove the touch
    // altogether.
    input.NextFrame();
    input.Move(7, centre + glm::vec2(0, 25));
    system.Update();
    ExpectVector(stick->Direction(), {0.0f, 0.25f}, "touch moved");
    input.NextFrame();
    input.Release(7);
    system.Update();
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "touch up");
    input.NextFrame();
    input.SetKey(Key::D, true);
    input.SetKey(Key::W, true);
    system.Update();
    ExpectVector(stick->Direction(), {kDiagonal, kDiagonal}, "keys");
}

// The UI frame keeps no list of its own to go stale: a stick enabled mid-run
// takes the keys, one disabled or destroyed takes them no more.
TEST_F(JoystickTest, KeysReachTheSticksRunningInThatFrame) {
    ScriptedInput input;
    UiEventSystem system(*scenes, &input);
    input.SetKey(Key::D, true);
    stick->SetEnabled(false);
    system.Update();
    ExpectVector(stick->Direction(), {0.0f, 0.0f}, "disabled");
    stick->SetEnabled(true);
    system.Update();
    ExpectVector(stick->Direction(), {1.0f, 0.0f}, "enabled again");

    RectTransform &area = MakeRect(*canvas, "Second", {.size = {200, 200}});
    // This stick is given no handle, so the keys must work without one.
    Joystick &second = area.GameObject().AddComponent<Joystick>();
    input.SetKey(Key::D, false);
    // Changing from D to W makes the expected direction differ from the one the first stick had.
    input.SetKey(Key::W, true);
    // This also destroys the handle below the stick, so the fixture's stick and handle pointers
    // must not be used from here on.
    scenes->DestroyImmediate(stick->GameObject());
    system.Update();
    ExpectVector(second.Direction(), {0.0f, 1.0f}, "a stick added mid-run");
}

TEST_F(JoystickTest, AScriptReplaysItsVectors) {
    std::optional<InputScript> script = InputScript::Parse(R"({"frames": [
        {"frame": 1, "joystick": [0.6, 0.0]},
        {"frame": 2, "joystick": [-0.3, 0.4]},
        {"frame": 4, "joystick": [0, 0]},
        {"frame": 5, "joystick": [3, 4]}
    ]})");
    ASSERT_TRUE(script.has_value());
    ScriptedInput input;
    UiEventSystem system(*scenes, &input);
    InputScriptPlayer player(*script);
    // One value per frame from 0. Frame 0 precedes the first entry, frame 3 has none and holds
    // frame 2's vector, and (3, 4) has length 5 and becomes (0.6, 0.8).
    std::vector<glm::vec2> expected{{0, 0}, {0.6f, 0}, {-0.3f, 0.4f}, {-0.3f, 0.4f}, {0, 0}, {0.6f, 0.8f}};
    for (int frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
        // The layout is refreshed before Geometry is read, so the player works from the stick's
        // current place.
        system.RefreshLayout();
        player.ApplyFrame(frame, input, stick->Geometry());
        system.Update();
        ExpectVector(stick->Direction(), expected[static_cast<size_t>(frame)], "frame " + std::to_string(frame));
        input.NextFrame();
    }
}

TEST_F(JoystickTest, ScriptedTapsGoThroughThePointerEvents) {
    Button &button = MakeButton(*canvas, "Button", {.position = {0, 300}});
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });
    InputScript script;
    // The button's centre: the middle of the 720x1280 screen, (360, 640), plus its position (0,
    // 300).
    script.AddTap(3, {360.0f, 940.0f});
    ScriptedInput input;
    UiEventSystem system(*scenes, &input);
    InputScriptPlayer player(script);
    // The loop runs on to frame 4, one past the tap, so a tap that repeated would show as a second
    // click.
    for (int frame = 0; frame < 5; ++frame) {
        player.ApplyFrame(frame, input, stick->Geometry());
        system.Update();
        input.NextFrame();
    }
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace ui_test
