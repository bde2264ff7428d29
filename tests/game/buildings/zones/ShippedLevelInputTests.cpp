// The shipped main level's leader input under the real scopes: the level
// scope makes the input provider over the shipped joystick, puts the
// joystick's canvas on the main camera, and a drag on the stick moves it.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/zones/InputProvider.h"
#include "game/core/providers/ICameraProvider.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace shipped_test {
namespace {

class ShippedInput : public ShippedLevel {
protected:
    // May be null while the level is still loading, so both tests poll it through RunUntil and
    // keep the pointer it gives.
    engine::Scope *LevelScope() { return LevelScopeWith<game::InputProvider>(); }
};

TEST_F(ShippedInput, TheLevelScopeMakesTheInputOverTheShippedJoystickOnTheMainCamera) {
    LoadGame();
    engine::Scope *scope = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    RunFrames(30);
    auto *input = scope->TryResolve<game::IInputProvider>();
    auto *joystick = scope->TryResolve<engine::Joystick>();
    auto *cameras = scope->TryResolve<game::ICameraProvider>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(joystick, nullptr);
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(cameras->MainCamera(), nullptr) << "the main level has a main camera";
    auto *canvas = joystick->GetComponentInParent<engine::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    // Compares addresses: the canvas, like the joystick below, must refer to the very object that
    // carries the main camera, not to another one with equal settings.
    EXPECT_EQ(canvas->worldCamera.Get(), &cameras->MainCamera()->GameObject());
    EXPECT_EQ(canvas->planeDistance, 5.0f);
    EXPECT_EQ(joystick->camera.Get(), &cameras->MainCamera()->GameObject());
    ExpectNoError();
}

TEST_F(ShippedInput, APointerDragOnTheShippedJoystickMovesTheInput) {
    LoadGame();
    engine::Scope *scope = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScope()) != nullptr; }));
    auto *input = scope->TryResolve<game::IInputProvider>();
    auto *joystick = scope->TryResolve<engine::Joystick>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(joystick, nullptr);
    input->ShowInput(true); // the level loader hides it until the intro is over
    ASSERT_NE(joystick->background.Get(), nullptr) << "the stick has a graphic under it";
    const auto corners = joystick->background->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre and half their x
    // distance is the radius.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const float radius = (corners[2].x - corners[0].x) * 0.5f;
    engine::UiEventSystem events(*services.scenes);
    // A press half a radius to the right must read as 0.5 on the horizontal axis at once, with no
    // frame run in between. The same pointer id, 7, goes through press, move and release so that
    // they count as one drag.
    events.PointerDown(7, centre + glm::vec2(radius * 0.5f, 0.0f));
    EXPECT_NEAR(input->Horizontal(), 0.5f, 1e-3f) << "the press reached the stick";
    // A full radius straight up gives 1 on the vertical axis, and the input vector carries that
    // value in z, not in y.
    events.PointerMove(7, centre + glm::vec2(0.0f, radius));
    EXPECT_NEAR(input->Vertical(), 1.0f, 1e-3f);
    EXPECT_NEAR(input->InputVector().z, 1.0f, 1e-3f);
    events.PointerUp(7, centre);
    EXPECT_EQ(input->InputVector(), glm::vec3(0.0f));
}

} // namespace
} // namespace shipped_test
