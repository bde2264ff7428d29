/*
 * Drives an input provider through a real joystick, UI event system and tween runner, and checks
 * the move vector it gives and the interstitials it asks for after idle time. Pointer events go
 * through the event system to the stick, whose value the provider gives on request, while frames
 * run by the base fixture move the countdown on. Requests come back over the signal bus into a
 * list. The provider is built after the stick and the camera it is given, and is initialised
 * before it joins the tick list. The last test builds a bare provider without a joystick.
 */
#include "game/core/level/LevelFixture.h"

#include "game/buildings/zones/InputProvider.h"
#include "game/config/tables/AdConfig.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/signals/AppSignals.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zones_test {
namespace {

// Hands back whatever camera was stored and nothing more: the position conversions return zero
// vectors, so a test can't draw conclusions from them.
class FakeCameras final : public game::ICameraProvider {
public:
    engine::Camera *camera = nullptr;
    engine::Camera *MainCamera() const override { return camera; }
    void SetMainCamera(engine::Camera *value) override { camera = value; }
    glm::vec2 GetScreenPosition(const glm::vec3 &) const override { return {}; }
    glm::vec3 GetWorldPosition(const glm::vec2 &) const override { return {}; }
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &) override { return {}; }
};

// A 200 x 200 stick centred at (360, 300) of a 720 x 1280 screen, under its
// own root on a screen canvas, dragged through the UI event system; a main
// camera the provider turns the stick by; the interstitial requests counted.
class InputFixture : public level_test::LevelFixture, public ::testing::Test {
protected:
    InputFixture() {
        // Screen is reached through static calls and outlives the fixture, so it is reset here and
        // again in the destructor to keep one test's state from reaching the next.
        engine::Screen::Reset();
        engine::RegisterUiTypes(registry);
        scenes->CreateScene("game");
        engine::SceneObject &canvasObject = scenes->CreateObject("CanvasUI");
        canvasObject.AddComponent<engine::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvas->Refresh();
        engine::RectTransform &root = Rect(canvasObject, "JoystickRoot", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Anchored to the bottom centre of a root that fills the canvas, the stick lands at x =
        // 720 * 0.5 = 360 and y = 0 + 300, which is the point kCentre names. Change one and the
        // other must follow.
        engine::RectTransform &area = Rect(root.GameObject(), "Joystick", {0.5f, 0}, {0.5f, 0}, {0, 300}, {200, 200});
        area.GameObject().AddComponent<engine::Image>();
        joystick = &area.GameObject().AddComponent<engine::Joystick>();
        events = std::make_unique<engine::UiEventSystem>(*scenes);
        cameras.camera = &scenes->CreateObject("Main Camera").AddComponent<engine::Camera>();
        provider = std::make_unique<game::InputProvider>(bus, joystick, cameras, &adConfig, tweens);
        provider->Initialize();
        ticks.push_back(provider.get());
        bus.GetStream<game::SignalShowInterstitial>()
            .Subscribe([this](const game::SignalShowInterstitial &signal) { requests.push_back(signal.Place); })
            .AddTo(taps);
    }
    ~InputFixture() override {
        // DisposingKillsTheCountdown has already disposed the provider when it gets here, so
        // Dispose must accept a second call.
        provider->Dispose();
        // The list belongs to the base fixture and holds a raw pointer to the provider, so it is
        // emptied before the provider is destroyed.
        ticks.clear();
        events.reset();
        engine::Screen::Reset();
    }

    engine::RectTransform &Rect(engine::SceneObject &parent, const std::string &name, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto &rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    // The offset is in pixels from the stick's centre. Half of the 200 pixel stick is 100, so an
    // offset of 50 reads as 0.5 and 100 as a full push. Press, Lift and the direct PointerMove
    // calls must use the same pointer id, 1.
    void Press(glm::vec2 offset) { events->PointerDown(1, kCentre + offset); }
    void Lift() { events->PointerUp(1, kCentre); }

    static constexpr glm::vec2 kCentre{360.0f, 300.0f};
    engine::Canvas *canvas = nullptr;
    engine::Joystick *joystick = nullptr;
    std::unique_ptr<engine::UiEventSystem> events;
    FakeCameras cameras;
    game::AdConfig adConfig; // 90 seconds of idling
    std::unique_ptr<game::InputProvider> provider;
    std::vector<std::string> requests;
};

// The provider is given the joystick but no canvas, so it has to find the canvas to set up from
// the stick itself.
TEST_F(InputFixture, InitialisingPutsTheStickCanvasOnTheMainCamera) {
    EXPECT_EQ(canvas->worldCamera.Get(), &cameras.camera->GameObject());
    EXPECT_EQ(canvas->planeDistance, 5.0f);
    EXPECT_EQ(joystick->camera.Get(), &cameras.camera->GameObject());
}

// No frame is run between the pointer events and the reads: the vector follows the stick at once,
// unlike the countdown, which the tests give a frame to react.
TEST_F(InputFixture, ADragOnTheStickMovesTheInput) {
    Press({50, 0});
    EXPECT_EQ(provider->InputVector(), glm::vec3(0.5f, 0.0f, 0.0f));
    events->PointerMove(1, kCentre + glm::vec2(0, 100));
    EXPECT_EQ(provider->Vertical(), 1.0f);
    EXPECT_EQ(provider->Horizontal(), 0.0f);
    Lift();
    EXPECT_EQ(provider->InputVector(), glm::vec3(0.0f));
}

// Idle time and the requests it gives; a new countdown starts one frame after the last one ends.
struct IdleCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the rows and
    // hold only letters, digits and underscores.
    const char *name;
    double seconds;
    size_t requests;
};
void PrintTo(const IdleCase &row, std::ostream *out) {
    *out << row.name;
}

class InputIdle : public InputFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(InputIdle, AnIdleStickAsksForAnInterstitialEveryInactivityTime) {
    Seconds(GetParam().seconds);
    EXPECT_EQ(requests.size(), GetParam().requests);
    for (const std::string &place : requests)
        EXPECT_EQ(place, "ad_interstitial_event_inactivity");
}

// The times sit just before and just after 90 and 180 seconds. The second request comes a little
// later than 2 * 90 because of the frame between countdowns, and 180.25 leaves room for it.
INSTANTIATE_TEST_SUITE_P(Idle, InputIdle,
                         ::testing::Values(IdleCase{"JustShort", 89.875, 0}, IdleCase{"Once", 90.125, 1},
                                           IdleCase{"JustShortOfTwice", 179.875, 1}, IdleCase{"Twice", 180.25, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InputFixture, ATouchCancelsTheCountdownAndTheNextReleaseStartsAfresh) {
    Seconds(45);
    ASSERT_TRUE(provider->EventInactivityTween());
    EXPECT_NEAR(provider->ProgressInactivity(), 45.0f, 0.25f);
    Press({50, 0});
    Frame();
    EXPECT_FALSE(provider->EventInactivityTween()) << "the stick is in use";
    Seconds(60);
    Lift();
    Frame();
    ASSERT_TRUE(provider->EventInactivityTween());
    // ProgressInactivity is the time left, so close to 90 just after the release means that
    // neither the 45 idle seconds before the touch nor the 60 seconds of holding were taken off.
    EXPECT_NEAR(provider->ProgressInactivity(), 90.0f, 0.25f) << "from the full time";
    Seconds(89);
    EXPECT_TRUE(requests.empty());
    Seconds(1);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(InputFixture, HidingTheHeldStickStopsItAtOnceAndTheCountdownRunsOn) {
    Press({80, 0});
    Frame();
    // The pointer is never lifted in this test, so the release has to come from ShowInput itself;
    // otherwise the hidden stick would go on reading 0.8.
    provider->ShowInput(false);
    EXPECT_EQ(provider->InputVector(), glm::vec3(0.0f)) << "released before the next frame";
    EXPECT_FALSE(joystick->GameObject().ActiveInHierarchy());
    EXPECT_TRUE(canvas->GameObject().ActiveSelf()) << "only the stick's own root is hidden";
    Seconds(90.125);
    EXPECT_EQ(requests.size(), 1u) << "a hidden stick idles";
    provider->ShowInput(true);
    EXPECT_TRUE(joystick->GameObject().ActiveInHierarchy());
}

TEST_F(InputFixture, BlockingTheMoveNeitherHidesTheStickNorStopsTheCountdown) {
    provider->SetMoveBlocked(true);
    EXPECT_TRUE(provider->IsMoveBlocked());
    Seconds(90.125);
    EXPECT_TRUE(joystick->GameObject().ActiveInHierarchy());
    EXPECT_EQ(requests.size(), 1u);
    Press({0, 50});
    EXPECT_EQ(provider->Vertical(), 0.5f) << "the stick still reads; the leader's task decides";
}

TEST_F(InputFixture, DisposingKillsTheCountdown) {
    Seconds(45);
    provider->Dispose();
    EXPECT_FALSE(provider->EventInactivityTween());
    // Without ticks the provider can't start a new countdown, so a request could come only from
    // the old one. That would have ended at 90 seconds, and 45 + 60 = 105 have passed by the
    // check.
    ticks.clear();
    Seconds(60);
    EXPECT_TRUE(requests.empty());
}

// The stick pushed forward under a camera tilted down: flat, and shorter by the cosine.
struct TiltCase {
    const char *name;
    float degrees;
};
void PrintTo(const TiltCase &row, std::ostream *out) {
    *out << row.name;
}

class InputTilt : public InputFixture, public ::testing::WithParamInterface<TiltCase> {};

// At 60 degrees a full forward push (0, 0, 1) turns to about (0, -0.87, 0.5). The height is then
// dropped and the rest is not stretched back to full length, so z stays at cos 60 = 0.5.
TEST_P(InputTilt, TheCameraVectorIsFlatAndShrinksWithTheTilt) {
    const float radians = glm::radians(GetParam().degrees);
    cameras.camera->GetTransform().SetRotation(glm::angleAxis(radians, glm::vec3(1.0f, 0.0f, 0.0f)));
    Press({0, 100});
    const glm::vec3 forward = provider->InputCameraVector();
    EXPECT_EQ(forward.y, 0.0f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-6f);
    EXPECT_NEAR(forward.z, std::cos(radians), 1e-5f);
    events->PointerMove(1, kCentre + glm::vec2(100, 0));
    const glm::vec3 side = provider->InputCameraVector();
    EXPECT_NEAR(side.x, 1.0f, 1e-5f) << "the tilt axis leaves sideways input whole";
    EXPECT_EQ(side.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Tilts, InputTilt,
                         ::testing::Values(TiltCase{"Level", 0.0f}, TiltCase{"Thirty", 30.0f},
                                           TiltCase{"Sixty", 60.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both the joystick and the ad settings are null, and the fake holds no camera either. Each of the
// first two costs one error, and the calls from Initialize to Dispose must all get by without
// them.
TEST(InputProvider, WithoutAJoystickItLogsAndReadsZero) {
    engine::LogCapture log;
    engine::SignalBus bus;
    FakeCameras cameras;
    engine::TweenRunner tweens;
    game::InputProvider provider(bus, nullptr, cameras, nullptr, tweens);
    provider.Initialize();
    provider.ShowInput(false);
    EXPECT_EQ(provider.InputCameraVector(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the joystick and the ad settings";
    provider.Dispose();
}

} // namespace
} // namespace zones_test
