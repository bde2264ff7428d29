// The screen-edge indicator and its renderer: the arrow shows only while the
// tracked point is off screen, sits at the border toward it, turned toward it.

#include "engine/camera/Camera.h"
#include "engine/ui/ScreenEdgeIndicator.h"

#include "UiTestScene.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>

namespace {

using namespace engine;

// In pixels from the screen border. On the 720-wide screen set below, the right-hand arrow is
// expected at 720 - 48 = 672 and the left-hand one at 48.
constexpr float kMargin = 48.0f;

struct EdgeCase {
    const char *name;
    glm::vec3 world;
    bool arrowVisible;
    glm::vec2 position; // checked when visible
    float angle;        // degrees, checked when visible
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const EdgeCase &edge, std::ostream *out) {
    *out << edge.name;
}

class ScreenEdgeIndicatorTest : public ui_test::UiTestScene, public ::testing::WithParamInterface<EdgeCase> {
protected:
    // Both pointers refer to components held by scene objects, so the fixture never deletes them.
    Camera *camera = nullptr;
    ScreenEdgeIndicatorRenderer *renderer = nullptr;

    void SetUp() override {
        UiTestScene::SetUp();
        // The table's positions depend on this size: an arrow centred along an edge has x = 360 or
        // y = 640.
        Screen::SetSize(720, 1280);
        SceneObject &eye = scenes->CreateObject("Camera");
        camera = &eye.AddComponent<Camera>();
        Canvas &canvas = MakeCanvas("CanvasDynamic");
        // Anchors from 0 to 1 with a zero size stretch the renderer's rectangle over the whole
        // canvas.
        RectTransform &rect = MakeRect(
            canvas, "Renderer", {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f)});
        renderer = &rect.GameObject().AddComponent<ScreenEdgeIndicatorRenderer>();
        renderer->edgeMargin = kMargin;
        renderer->SetCamera(camera);
    }

    // Each call creates a goal and binds it to the fixture's renderer through Init, so a further
    // Init in a test is a second binding.
    ScreenEdgeIndicator &MakeIndicator(const glm::vec3 &world) {
        SceneObject &object = scenes->CreateObject("Goal");
        object.GetTransform().SetPosition(world);
        auto &indicator = object.AddComponent<ScreenEdgeIndicator>();
        indicator.color = Color(0.1f, 0.4f, 1.0f, 1.0f);
        indicator.Init(*renderer);
        return indicator;
    }

    // The arrow the renderer made for the one indicator it holds; it is drawn while enabled.
    Image *Arrow() const {
        // Takes the first image found, which identifies the arrow only while the renderer holds
        // one indicator. Disabled arrows must be found too, since the tests read Enabled() on
        // them.
        for (Image *image : renderer->GameObject().GetComponentsInChildren<Image>(true))
            return image;
        return nullptr;
    }
};

TEST_P(ScreenEdgeIndicatorTest, PlacesTheArrowOnlyWhileTheGoalIsOffScreen) {
    const EdgeCase &edge = GetParam();
    ScreenEdgeIndicator &indicator = MakeIndicator(edge.world);
    renderer->UpdateIndicators();

    ASSERT_EQ(indicator.IsArrowVisible(), edge.arrowVisible);
    Image *arrow = Arrow();
    // The arrow image has to exist even for the in-view row, where it is merely disabled.
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Enabled(), edge.arrowVisible);
    if (!edge.arrowVisible)
        return;
    EXPECT_NEAR(indicator.ArrowPosition().x, edge.position.x, 0.5f);
    EXPECT_NEAR(indicator.ArrowPosition().y, edge.position.y, 0.5f);
    // The remainder compares angles modulo a full turn: 270 against -90 differs by 360, which
    // reduces to 0.
    EXPECT_NEAR(std::remainder(indicator.ArrowAngle() - edge.angle, 360.0f), 0.0f, 0.5f);
    // The drawn arrow stands where the model says and is turned the same way.
    const auto corners = arrow->GetComponent<RectTransform>()->WorldCorners();
    // The midpoint of two opposite corners is the centre however the arrow is turned, so rotation
    // does not disturb the position check.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    EXPECT_NEAR(centre.x, edge.position.x, 0.5f);
    EXPECT_NEAR(centre.y, edge.position.y, 0.5f);
    const float drawnAngle = glm::degrees(glm::roll(arrow->GetTransform().LocalRotation()));
    EXPECT_NEAR(std::remainder(drawnAngle - edge.angle, 360.0f), 0.0f, 0.5f);
    EXPECT_EQ(arrow->color, indicator.color);
}

// The camera stays at the origin and sees a goal at z = 10. For the rows behind it, dividing by a
// negative depth would flip the side: 5 / -10 is negative, yet the arrow is expected on the right.
INSTANTIATE_TEST_SUITE_P(
    Edges, ScreenEdgeIndicatorTest,
    ::testing::Values(EdgeCase{"InView", {0.0f, 0.0f, 10.0f}, false, {}, 0.0f},
                      EdgeCase{"Right", {100.0f, 0.0f, 10.0f}, true, {720.0f - kMargin, 640.0f}, 0.0f},
                      EdgeCase{"Left", {-100.0f, 0.0f, 10.0f}, true, {kMargin, 640.0f}, 180.0f},
                      EdgeCase{"Above", {0.0f, 100.0f, 10.0f}, true, {360.0f, 1280.0f - kMargin}, 90.0f},
                      EdgeCase{"Below", {0.0f, -100.0f, 10.0f}, true, {360.0f, kMargin}, -90.0f},
                      EdgeCase{"BehindToTheRight", {5.0f, 0.0f, -10.0f}, true, {720.0f - kMargin, 640.0f}, 0.0f},
                      EdgeCase{"BehindBelow", {0.0f, -5.0f, -10.0f}, true, {360.0f, kMargin}, -90.0f}),
    [](const ::testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

TEST_F(ScreenEdgeIndicatorTest, AHiddenIndicatorShowsNoArrowUntilShownAgain) {
    // This goal is off screen, so only Show(false) can account for the hidden arrow.
    ScreenEdgeIndicator &indicator = MakeIndicator({100.0f, 0.0f, 10.0f});
    indicator.Show(false);
    renderer->UpdateIndicators();
    EXPECT_FALSE(indicator.IsArrowVisible());
    EXPECT_FALSE(Arrow()->Enabled());

    indicator.Show(true);
    renderer->UpdateIndicators();
    EXPECT_TRUE(indicator.IsArrowVisible());
    EXPECT_TRUE(Arrow()->Enabled());
}

TEST_F(ScreenEdgeIndicatorTest, FollowsTheGoalFrameByFrame) {
    ScreenEdgeIndicator &indicator = MakeIndicator({0.0f, 0.0f, 10.0f});
    renderer->UpdateIndicators();
    EXPECT_FALSE(indicator.IsArrowVisible());
    // Only the transform moves; there is no second Init, so the update has to read the goal's
    // position anew.
    indicator.GetTransform().SetPosition({-100.0f, 0.0f, 10.0f});
    renderer->UpdateIndicators();
    EXPECT_TRUE(indicator.IsArrowVisible());
    EXPECT_NEAR(indicator.ArrowPosition().x, kMargin, 0.5f);
}

TEST_F(ScreenEdgeIndicatorTest, BindingTwiceKeepsOneArrowAndADestroyedIndicatorDropsOut) {
    ScreenEdgeIndicator &indicator = MakeIndicator({100.0f, 0.0f, 10.0f});
    // MakeIndicator has already bound it once, so both counts must stay at 1.
    indicator.Init(*renderer);
    EXPECT_EQ(renderer->Count(), 1u);
    EXPECT_EQ(indicator.Renderers().size(), 1u);
    renderer->UpdateIndicators();
    ASSERT_TRUE(Arrow()->Enabled());

    // The reference to the indicator dangles from here on, so the remaining checks go through the
    // renderer. Its arrow image must still exist, disabled.
    scenes->DestroyImmediate(indicator.GameObject());
    renderer->UpdateIndicators();
    EXPECT_EQ(renderer->Count(), 0u);
    EXPECT_FALSE(Arrow()->Enabled());
}

TEST_F(ScreenEdgeIndicatorTest, SetCameraReachesEveryRendererOfTheIndicator) {
    ScreenEdgeIndicator &indicator = MakeIndicator({0.0f, 0.0f, 10.0f});
    SceneObject &turned = scenes->CreateObject("TurnedCamera");
    // Looking the other way, the goal is behind.
    turned.GetTransform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    Camera &other = turned.AddComponent<Camera>();
    // The goal is in view of the fixture's camera, so a visible arrow shows that the renderer now
    // uses the turned one.
    indicator.SetCamera(&other);
    renderer->UpdateIndicators();
    EXPECT_TRUE(indicator.IsArrowVisible());
}

} // namespace
