/*
 * Pushes hand-made SDL events through the shared test window into SdlInput and checks the touches,
 * held keys and typed text that come out. Queued events take effect only when a frame is pumped,
 * so the tests push, pump and then look. Fingers and the left mouse button end up as the same kind
 * of touch, with positions in pixels from the bottom left. The joystick tests put a canvas and an
 * event system on top, so the same events travel on through the UI to the stick's direction.
 */
#include "platform/SdlInput.h"

#include "RenderTestWindow.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

// The GL driver keeps allocations for the life of the process.
extern "C" const char *__asan_default_options() {
    // AddressSanitizer looks this function up by its C name at start-up; a build without the
    // sanitizer simply has no caller for it.
    return "detect_leaks=0";
}

using namespace engine;
using platform::SdlInput;

namespace {

// Pushes SDL events and pumps them through the window into the input, one
// frame per pump, as the game loop does.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = render_test::RenderWindowEnvironment::Get();
        ASSERT_NE(window, nullptr);
        // The SDL queue belongs to the process and the window is shared, so events left over from
        // an earlier test would otherwise show up in this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input = std::make_unique<SdlInput>(window->Handle());
        window->SetInput(input.get());
        width = static_cast<float>(window->DrawableWidth());
        height = static_cast<float>(window->DrawableHeight());
    }
    void TearDown() override {
        // The window outlives the fixture and was given a raw pointer, so it is detached before
        // the input member is destroyed. The pointer is null here when the assertion in SetUp
        // failed.
        if (window != nullptr)
            window->SetInput(nullptr);
    }

    // Takes x and y as SDL reports touches: fractions of the window from 0 to 1, with y running
    // down. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks touches SDL
    // made from a mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Takes window points from the top left, not fractions as Finger does. Passing
    // SDL_TOUCH_MOUSEID as the mouse marks the event as one SDL made from a touch.
    void MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void MouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void KeyEvent(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        // Derived from the scancode so that both fields name the same key, as in a real event.
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    void Frame() { window->PumpEvents(); }

    platform::SdlWindow *window = nullptr;
    std::unique_ptr<SdlInput> input;
    // Size in drawable pixels, read once in SetUp. Expected positions are worked out from it, so
    // the tests do not depend on a fixed window size.
    float width = 0;
    float height = 0;
};

TEST_F(SdlInputTest, FingerGoesThroughItsPhasesWithBottomLeftPositions) {
    Finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f);
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    Touch t = input->GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.beganThisFrame);
    EXPECT_FLOAT_EQ(t.position.x, width * 0.25f);
    // A quarter of the way down from the top is (1 - 0.25) = 0.75 of the height counted from the
    // bottom.
    EXPECT_FLOAT_EQ(t.position.y, height * 0.75f) << "SDL's y runs down, ours up";

    Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f);
    Frame();
    t = input->GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_FALSE(t.beganThisFrame);
    EXPECT_FLOAT_EQ(t.position.x, width * 0.5f);

    // A pump without an event for the finger keeps the touch and turns Moved into Stationary.
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);

    // The lift carries a position of its own: the ended touch must report 0.6 from this event, not
    // 0.5 from the last motion.
    Finger(SDL_FINGERUP, 3, 0.6f, 0.5f);
    Frame();
    ASSERT_EQ(input->TouchCount(), 1) << "an ended touch is seen for the frame it ended in";
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(input->GetTouch(0).position.x, width * 0.6f);

    // The pump after the one that showed Ended is the one that drops the touch.
    Frame();
    EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(SdlInputTest, TapWithinOneFrameIsNotLost) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 1, 0.55f, 0.5f);
    Finger(SDL_FINGERUP, 1, 0.55f, 0.5f);
    // All three events arrive in one pump and the phase can hold only the last of them. The
    // separate beganThisFrame flag is what still tells the reader that the press happened.
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_TRUE(input->GetTouch(0).beganThisFrame);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersGetDistinctIdsAndFreedIdsAreReused) {
    Finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 200, 0.9f, 0.9f);
    Frame();
    ASSERT_EQ(input->TouchCount(), 2);
    // SDL's finger ids, 100 and 200, are replaced by the smallest free numbers in order of
    // arrival.
    EXPECT_EQ(input->GetTouch(0).id, 0);
    EXPECT_EQ(input->GetTouch(1).id, 1);

    Finger(SDL_FINGERUP, 100, 0.1f, 0.1f);
    // Two pumps are needed: the first reports the touch as Ended, the second removes it and frees
    // id 0.
    Frame();
    Frame();
    Finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(input->TouchCount(), 2);
    EXPECT_EQ(input->GetTouch(0).id, 1);
    EXPECT_EQ(input->GetTouch(1).id, 0) << "the freed id goes to the new finger";
    // Began is also what an empty touch reports, so the phase alone does not show that a touch
    // exists; TouchCount does.
    EXPECT_EQ(input->GetTouch(5).phase, TouchPhase::Began) << "an index out of range gives an empty touch";
}

TEST_F(SdlInputTest, MouseActsAsATouchWhileTheLeftButtonIsHeld) {
    MouseMove(10, 10);
    Frame();
    EXPECT_EQ(input->TouchCount(), 0) << "moving with no button is no touch";

    MouseButton(SDL_MOUSEBUTTONDOWN, 18, 32);
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
    // 32 points below the top edge is height - 32 from the bottom. The expected values take one
    // window point as one drawable pixel.
    EXPECT_FLOAT_EQ(input->GetTouch(0).position.y, height - 32.0f);

    MouseMove(40, 50);
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input->GetTouch(0).position.x, 40.0f);

    MouseButton(SDL_MOUSEBUTTONUP, 40, 50);
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);

    // The right button is not released, so a touch begun by it would still be there after both
    // pumps, while the ended left-button touch is gone by then.
    MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    Frame();
    Frame();
    EXPECT_EQ(input->TouchCount(), 0) << "only the left button touches";
}

TEST_F(SdlInputTest, EventsSdlDerivedFromOtherDevicesCountOnce) {
    // A mouse press, as SDL reports it twice: as itself and as a touch.
    MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20);
    // The same spot in the other unit: 20 points become 20 / width as a fraction. The device id is
    // what marks this event as a copy.
    Finger(SDL_FINGERDOWN, 0, 20.0f / width, 20.0f / height, SDL_MOUSE_TOUCHID);
    // A finger, as SDL reports it twice: as itself and as a mouse.
    Finger(SDL_FINGERDOWN, 9, 0.8f, 0.8f);
    MouseMove(150, 250, SDL_TOUCH_MOUSEID);
    MouseButton(SDL_MOUSEBUTTONDOWN, 150, 250, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Frame();
    // Four presses go in and two touches come out, in order of arrival: the real mouse press at
    // index 0 and the real finger at index 1.
    ASSERT_EQ(input->TouchCount(), 2);
    EXPECT_FLOAT_EQ(input->GetTouch(0).position.x, 20.0f);
    EXPECT_FLOAT_EQ(input->GetTouch(1).position.x, width * 0.8f);
}

TEST_F(SdlInputTest, KeysAreHeldBetweenDownAndUp) {
    const std::pair<SDL_Scancode, Key> keys[] = {
        {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_W, Key::W},       {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},           {SDL_SCANCODE_D, Key::D},       {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_RETURN, Key::Return},
    };
    for (const auto &[code, key] : keys) {
        KeyEvent(SDL_KEYDOWN, code);
        Frame();
        EXPECT_TRUE(input->IsKeyHeld(key)) << SDL_GetScancodeName(code);
        // A pump with no key event: a held key is a state that lasts until the key-up, not
        // something that happens for one frame.
        Frame();
        EXPECT_TRUE(input->IsKeyHeld(key)) << SDL_GetScancodeName(code) << " stays held";
        KeyEvent(SDL_KEYUP, code);
        Frame();
        EXPECT_FALSE(input->IsKeyHeld(key)) << SDL_GetScancodeName(code);
    }
    // Q has no entry in the table and the loop has released every key that does, so no Key may
    // read as held now.
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q);
    Frame();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_FALSE(input->IsKeyHeld(static_cast<Key>(k)));
}

TEST_F(SdlInputTest, TypedTextLastsOneFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // C3 A9 is one accented letter in UTF-8, so this checks that multi-byte text passes through
    // whole.
    std::strcpy(e.text.text, "h\xC3\xA9");
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event into the queue, so the same struct can be refilled for the
    // second one. Both land in one pump and must be joined in order.
    std::strcpy(e.text.text, "!");
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(input->TextTyped(), "h\xC3\xA9!");
    Frame();
    EXPECT_EQ(input->TextTyped(), "");
}

// SDL events reaching the on-screen joystick through the UI's pointer events.
class SdlJoystickTest : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so it is checked
        // here before the window's size is put to use.
        if (HasFatalFailure())
            return;
        // The screen size is shared state outside the fixture, which is why TearDown resets it.
        Screen::SetSize({width, height});
        SceneObject &root = scenes->CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        SceneObject &area = scenes->CreateObject("Joystick");
        area.GetTransform().SetParent(&root.GetTransform(), false);
        auto &rect = area.AddComponent<RectTransform>();
        // With both anchors on the parent's bottom-left corner, the size delta is the size itself
        // and the anchored position is measured from that corner.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({100, 100});
        rect.SetAnchoredPosition(centre);
        area.AddComponent<Image>();
        stick = &area.AddComponent<Joystick>();
        canvas->Refresh();
        events = std::make_unique<UiEventSystem>(*scenes, input.get());
    }
    void TearDown() override {
        // The event system was built on the scene and the input, so it goes first, then the scene.
        // The base class detaches the input from the window last.
        events.reset();
        scenes.reset();
        Screen::Reset();
        SdlInputTest::TearDown();
    }

    // One game frame: events in, then the UI.
    glm::vec2 Step() {
        // The order matters: the UI reads the touches this pump produced, and updating it first
        // would leave the stick one frame behind.
        Frame();
        events->Update();
        return stick->Direction();
    }
    // Window points (top-left origin) of a screen pixel, for mouse events.
    int WindowX(float x) const { return static_cast<int>(x); }
    // Turns a height above the bottom edge into a distance from the top, so y = 100 becomes height
    // - 100.
    int WindowY(float y) const { return static_cast<int>(height - y); }

    // These members depend on each other in order: the resources are built from the files and
    // registry, and the scene manager from the resources. Reverse destruction then takes each user
    // down before what it uses.
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    std::unique_ptr<UiEventSystem> events;
    // The canvas and the stick belong to objects in the scene, so these pointers are valid only as
    // long as scenes is.
    Canvas *canvas = nullptr;
    Joystick *stick = nullptr;
    // The stick's middle in pixels from the bottom left. The tests write their drags as offsets
    // from it.
    const glm::vec2 centre{90, 100};
};

TEST_F(SdlJoystickTest, FingerDragTiltsTheStickAndLiftingReleasesIt) {
    // Finger wants a fraction counted from the top, so a height y above the bottom is passed as 1
    // - y / height.
    Finger(SDL_FINGERDOWN, 4, centre.x / width, 1.0f - centre.y / height);
    Step();
    Finger(SDL_FINGERMOTION, 4, (centre.x + 25) / width, 1.0f - centre.y / height);
    glm::vec2 tilt = Step();
    // 25 pixels give a tilt of 0.5, so a full tilt takes 50 pixels, which is half of the 100 pixel
    // area.
    EXPECT_NEAR(tilt.x, 0.5f, 0.02f);
    EXPECT_NEAR(tilt.y, 0.0f, 0.02f);
    Finger(SDL_FINGERMOTION, 4, centre.x / width, 1.0f - (centre.y + 200) / height);
    tilt = Step();
    EXPECT_NEAR(tilt.y, 1.0f, 0.02f) << "far past the rim is a full tilt";
    // Lifted 200 pixels above the middle, far outside the area: the stick that took the press must
    // still see the release and return to zero.
    Finger(SDL_FINGERUP, 4, centre.x / width, 1.0f - (centre.y + 200) / height);
    EXPECT_EQ(Step(), glm::vec2(0.0f));
}

TEST_F(SdlJoystickTest, MouseDragTiltsTheStickAndButtonUpReleasesIt) {
    MouseButton(SDL_MOUSEBUTTONDOWN, WindowX(centre.x), WindowY(centre.y));
    Step();
    MouseMove(WindowX(centre.x - 30), WindowY(centre.y - 30));
    const glm::vec2 tilt = Step();
    // -30 / 50 = -0.6 on each axis. The length is about 0.85, still inside the rim, so nothing is
    // cut back.
    EXPECT_NEAR(tilt.x, -0.6f, 0.03f);
    EXPECT_NEAR(tilt.y, -0.6f, 0.03f);
    MouseButton(SDL_MOUSEBUTTONUP, WindowX(centre.x - 30), WindowY(centre.y - 30));
    EXPECT_EQ(Step(), glm::vec2(0.0f));
}

TEST_F(SdlJoystickTest, KeysGiveANormalisedDiagonal) {
    const std::pair<std::vector<SDL_Scancode>, glm::vec2> cases[] = {
        {{SDL_SCANCODE_UP}, {0, 1}},
        {{SDL_SCANCODE_A}, {-1, 0}},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, glm::normalize(glm::vec2(1, -1))},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, glm::normalize(glm::vec2(1, 1))},
    };
    // Each diagonal expects about 0.71 per axis, so two keys together tilt no further than one.
    // The cases mix arrow and letter keys because both sets drive the stick.
    for (const auto &[keys, expected] : cases) {
        for (SDL_Scancode key : keys)
            KeyEvent(SDL_KEYDOWN, key);
        const glm::vec2 tilt = Step();
        EXPECT_NEAR(tilt.x, expected.x, 1e-4f) << SDL_GetScancodeName(keys[0]);
        EXPECT_NEAR(tilt.y, expected.y, 1e-4f) << SDL_GetScancodeName(keys[0]);
        for (SDL_Scancode key : keys)
            KeyEvent(SDL_KEYUP, key);
        // The stick must be back at zero before the next case, or keys from one row would add to
        // the next.
        EXPECT_EQ(Step(), glm::vec2(0.0f)) << "released keys leave the stick at rest";
    }
}

TEST_F(SdlJoystickTest, AScriptOfTheRecordedVectorsReplaysThem) {
    // Offsets from the stick's middle in pixels. At 50 pixels for a full tilt, {-40, 10} gives
    // (-0.8, 0.2), about 0.82 long, which clears the 0.5 asserted for recorded[3].
    const glm::vec2 path[] = {{0, 0}, {20, 0}, {20, 20}, {-40, 10}, {0, -45}};
    std::vector<glm::vec2> recorded;
    InputScript script;
    for (size_t frame = 0; frame < std::size(path); ++frame) {
        const glm::vec2 at = centre + path[frame];
        Finger(frame == 0 ? SDL_FINGERDOWN : SDL_FINGERMOTION, 1, at.x / width, 1.0f - at.y / height);
        recorded.push_back(Step());
        script.SetJoystick(static_cast<int>(frame), recorded.back());
    }
    Finger(SDL_FINGERUP, 1, centre.x / width, 1.0f - centre.y / height);
    recorded.push_back(Step());
    // The lift is one frame more than the path has points: five points use frames 0 to 4, and
    // frame 5 holds the stick at rest.
    script.SetJoystick(static_cast<int>(recorded.size() - 1), {0, 0});
    ASSERT_GT(glm::length(recorded[3]), 0.5f) << "the drag moved the stick";

    ScriptedInput scripted;
    // A second event system on the same scene, fed by the script. The first one is not updated
    // from here on, so only the replay moves the stick.
    UiEventSystem replayEvents(*scenes, &scripted);
    InputScriptPlayer player(script);
    for (size_t frame = 0; frame < recorded.size(); ++frame) {
        scripted.NextFrame();
        // Runs between advancing the input and updating the UI, so the UI sees this frame's
        // touches. The stick's geometry is passed along because the script holds directions, while
        // the UI needs points on the screen.
        player.ApplyFrame(static_cast<int>(frame), scripted, stick->Geometry());
        replayEvents.Update();
        EXPECT_NEAR(stick->Horizontal(), recorded[frame].x, 0.02f) << "frame " << frame;
        EXPECT_NEAR(stick->Vertical(), recorded[frame].y, 0.02f) << "frame " << frame;
    }
}

} // namespace
