/*
 * Checks the conversions between world, viewport and screen space, and how a camera gets its pixel
 * size, its place in the draw order and its fields from content. The conversions are tested twice:
 * as round trips and against the matrices for several poses, then against points whose screen
 * position is known by geometry. The screen size is state shared by the whole process, so tests
 * that depend on it set it first or rely on others having restored the default.
 */
#include "CameraTestWorld.h"

#include "engine/camera/RenderTexture.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace camera_test;

namespace {

// The tolerance applies to each component, not to the distance. Failures are reported at these
// lines and not at the caller's, so the text passed in tells which check failed.
void ExpectNear(const glm::vec3 &actual, const glm::vec3 &expected, float tolerance, const char *what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct PoseRow {
    const char *name;
    glm::vec3 position;
    glm::vec3 euler;
    float fieldOfView;

    friend void PrintTo(const PoseRow &row, std::ostream *out) { *out << row.name; }
};

class CameraConversions : public ::testing::TestWithParam<PoseRow> {
protected:
    // The screen size is set again for each pose, since another test may have changed it and the
    // aspect ratio enters every conversion.
    void SetUp() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        SceneObject &object = world.scenes->CreateObject("Camera");
        object.GetTransform().SetPosition(GetParam().position);
        object.GetTransform().SetEulerAngles(GetParam().euler);
        camera = &object.AddComponent<Camera>();
        camera->SetFieldOfView(GetParam().fieldOfView);
    }
    World world;
    Camera *camera = nullptr;
};

TEST_P(CameraConversions, WorldToScreenToWorldRoundTrips) {
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-5, 0.5f, 8}, {1, -2, 20}};
    for (const glm::vec3 &point : points) {
        // The z of the result is the depth in front of the camera. The way back needs it, because
        // a pixel alone fixes a ray and not a point.
        glm::vec3 screen = camera->WorldToScreenPoint(point);
        ASSERT_GT(screen.z, 0.0f) << "every test point is in front of the camera";
        ExpectNear(camera->ScreenToWorldPoint(screen), point, 1e-3f, "screen round trip");
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(point)), point, 1e-3f,
                   "viewport round trip");
        // The ray through the point's pixel passes through the point.
        ScreenRay ray = camera->ScreenPointToRay(screen);
        // With a direction of unit length, the dot product is the distance along the ray to the
        // spot nearest the point. The check therefore fails both for a ray that misses and for a
        // direction that is not normalized.
        float along = glm::dot(point - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), point, 1e-3f, "ray");
    }
}

TEST_P(CameraConversions, MatricesAgreeWithTheConversions) {
    const glm::vec3 point{2, 1, 6};
    // Repeats the conversion by hand. Dividing by w gives -1 to 1 across the view, and * 0.5 + 0.5
    // maps that to the viewport's 0 to 1, so the centre 0 becomes 0.5.
    glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(point, 1.0f);
    glm::vec3 viewport = camera->WorldToViewportPoint(point);
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-3f) << "clip w is the depth in front of the camera";
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraConversions,
                         ::testing::Values(PoseRow{"Origin", {0, 0, -10}, {0, 0, 0}, 60},
                                           PoseRow{"TopDown", {0, 15, -8}, {55, 0, 0}, 40},
                                           PoseRow{"Turned", {4, 3, -6}, {20, 35, 5}, 75}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Camera, KnownPointsLandOnTheScreenEdges) {
    World world;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Camera &camera = world.scenes->CreateObject("Camera").AddComponent<Camera>();
    camera.SetFieldOfView(90.0f); // tan(45°) = 1: the top edge at depth d is d up
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {360, 640, 5}, 1e-3f, "straight ahead is the centre");
    ExpectNear(camera.WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5}, 1e-5f, "top edge");
    // The field of view is vertical, so the width follows from the aspect: 5 * 720 / 1280 = 2.8125
    // units to the side at depth 5.
    float halfWidth = 5.0f * 720.0f / 1280.0f;
    ExpectNear(camera.WorldToViewportPoint({-halfWidth, 0, 5}), {0.0f, 0.5f, 5}, 1e-5f, "left edge");
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera reads negative depth";

    RenderTexture texture;
    texture.width = 200;
    texture.height = 100;
    // A target texture replaces the screen as the source of the pixel size. The aspect becomes 200
    // / 100 = 2 and straight ahead moves to (100, 50).
    camera.SetTargetTexture(&texture);
    EXPECT_EQ(camera.PixelWidth(), 200);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {100, 50, 5}, 1e-3f, "centre of the texture");
}

TEST(Camera, ScreenSizeComesFromThePlatform) {
    World world;
    Camera &camera = world.scenes->CreateObject("Camera").AddComponent<Camera>();
    // Expects the default 720 by 1280 without setting it, so any test that changes the size has to
    // put it back.
    EXPECT_EQ(camera.PixelWidth(), 720);
    EXPECT_EQ(camera.PixelHeight(), 1280);
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1280.0f / 720.0f);
    Screen::SetSize(0, 720); // refused
    EXPECT_EQ(Screen::Width(), 1280);
    // Restores the shared size for the tests that run after this one in the same process.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraAndDrawOrderFollowsDepth) {
    World world;
    // The cameras are created in an order that differs from the expected one. Overlay and UI share
    // depth 5, so their order of creation decides between them, while depth -1 puts Main first.
    // The disabled camera is left out of the list.
    Camera &overlay = world.scenes->CreateObject("Overlay").AddComponent<Camera>();
    overlay.SetDepth(5);
    SceneObject &disabledMain = world.scenes->CreateObject("Old Main");
    disabledMain.SetTag(Camera::kMainCameraTag);
    disabledMain.AddComponent<Camera>().SetEnabled(false);
    SceneObject &mainObject = world.scenes->CreateObject("Main");
    mainObject.SetTag(Camera::kMainCameraTag);
    Camera &main = mainObject.AddComponent<Camera>();
    main.SetDepth(-1);
    Camera &ui = world.scenes->CreateObject("UI").AddComponent<Camera>();
    ui.SetDepth(5);

    EXPECT_EQ(Camera::Main(*world.scenes), &main);
    EXPECT_EQ(Camera::InDrawOrder(*world.scenes), (std::vector<Camera *>{&main, &overlay, &ui}));
    // The other tagged camera is disabled and the remaining ones have no tag, so nothing takes the
    // place of Main.
    mainObject.SetActive(false);
    EXPECT_EQ(Camera::Main(*world.scenes), nullptr);
}

TEST(Camera, FieldsReadFromContent) {
    World world;
    // The camera refers to this texture by path, so loading the prefab has to load the texture as
    // well. The width of 128 checked at the end can come only from it.
    world.files.Add("Textures/Preview.json", R"({"type": "RenderTexture", "fields": {"width": 128, "height": 64}})");
    world.files.Add("Prefabs/Cam.json", R"({"root": {"name": "Cam", "components": [{"type": "Camera", "fields": {
        "fieldOfView": 35, "nearClipPlane": 1, "farClipPlane": 300, "cullingMask": ["Default", "Player"],
        "depth": 2, "clearFlags": "DepthOnly", "backgroundColor": "#ff000080", "targetTexture": "Textures/Preview"}}]}})");
    const Template *cam = world.resources.Load<Template>("Prefabs/Cam");
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(world.resources.Report().IsEmpty()) << world.resources.Report().ToString();
    // Reads the component from the template itself; no copy is made.
    const Camera &camera = *cam->Root().GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 35.0f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 300.0f);
    EXPECT_EQ(camera.CullingMask(), Layers::GetMask({"Default", "Player"}));
    EXPECT_EQ(camera.ClearFlags(), CameraClear::DepthOnly);
    EXPECT_EQ(camera.BackgroundColor().ToHex(), "#ff000080");
    ASSERT_NE(camera.TargetTexture(), nullptr);
    EXPECT_EQ(camera.PixelWidth(), 128);
}

} // namespace
