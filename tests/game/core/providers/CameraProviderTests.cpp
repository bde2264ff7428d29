/*
 * Checks how CameraProvider finds the main and the effects camera and converts between world and
 * screen through them. Each test builds cameras in a fresh scene and then makes the provider,
 * since the main camera is looked up in its constructor. The effects camera is searched for on
 * request below the main camera's first child and kept until it is destroyed.
 */
#include "game/core/providers/CameraProvider.h"

#include "engine/camera/Camera.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>

using namespace game;
using engine::Camera;
using engine::SceneObject;

namespace {

// Compares each axis within 0.001, as rotation and projection round; the label tells which call
// failed.
void ExpectNear(const glm::vec3 &actual, const glm::vec3 &expected, const char *what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class CameraProviderTest : public ::testing::Test {
protected:
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    // Declared last because it is built from the resources, which in turn need the files and the
    // registry.
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(resources);

    // The screen size is static and outlives a test, so it is put back before each one; the pixel
    // values expected below depend on it.
    void SetUp() override { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }
    void TearDown() override { scenes.reset(); }

    Camera &MakeCamera(const char *name, const glm::vec3 &position, engine::Transform *parent = nullptr) {
        SceneObject &object = scenes->CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(parent, false);
        // Comes after the parenting, so the position is in world space. Done the other way round,
        // attaching without keeping the world place would turn it into an offset from the parent.
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Camera>();
    }
    Camera &MakeMainCamera(const glm::vec3 &position) {
        Camera &camera = MakeCamera("Main Camera", position);
        // The tag has to be set before a provider is made, as it is what the constructor's lookup
        // goes by.
        camera.GameObject().SetTag(Camera::kMainCameraTag);
        return camera;
    }
    SceneObject &Child(SceneObject &parent, const char *name) {
        SceneObject &child = scenes->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
};

} // namespace

TEST_F(CameraProviderTest, TakesTheMainCameraOnceWhenMade) {
    // Made first and left untagged, so taking simply the first camera in the scene would fail.
    MakeCamera("Other", {0, 0, 0});
    Camera &main = MakeMainCamera({0, 5, -10});
    CameraProvider provider(*scenes);
    EXPECT_EQ(provider.MainCamera(), &main);

    // Leaves the later camera as the sole one with the tag, so a repeated lookup would return it
    // and be noticed.
    main.GameObject().SetTag("Untagged");
    Camera &later = MakeMainCamera({1, 1, 1});
    EXPECT_EQ(provider.MainCamera(), &main) << "not looked up again";
    provider.SetMainCamera(&later);
    EXPECT_EQ(provider.MainCamera(), &later);
}

TEST_F(CameraProviderTest, ConversionsGoThroughTheMainCamera) {
    Camera &main = MakeMainCamera({0, 5, -10});
    main.GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    CameraProvider provider(*scenes);

    // A point 7 units along the tilted camera's own forward axis must land in the middle of the
    // screen, at 360 by 640.
    glm::vec3 ahead = main.GetTransform().Position() + main.GetTransform().Rotation() * glm::vec3(0, 0, 7);
    glm::vec2 centre = provider.GetScreenPosition(ahead);
    EXPECT_NEAR(centre.x, 360.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-2f);

    // World to screen and back at the point's own depth.
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 2, 12}};
    for (const glm::vec3 &point : points) {
        glm::vec2 screen = provider.GetScreenPosition(point);
        // GetScreenPosition drops the depth, so it is taken from the camera; without it the way
        // back could not tell points on one ray apart.
        float depth = main.WorldToScreenPoint(point).z;
        ExpectNear(main.ScreenToWorldPoint(glm::vec3(screen, depth)), point, "round trip");
    }
    // Depth 0 is the camera's own place, whatever the pixel.
    ExpectNear(provider.GetWorldPosition({0, 0}), main.GetTransform().Position(), "corner");
    ExpectNear(provider.GetWorldPosition(centre), main.GetTransform().Position(), "centre");
}

TEST_F(CameraProviderTest, Camera3dFxIsTheFirstCameraUnderTheFirstChildAndIsFoundAgainWhenDestroyed) {
    Camera &main = MakeMainCamera({0, 5, -10});
    SceneObject &first = Child(main.GameObject(), "Fx Root");
    SceneObject &second = Child(main.GameObject(), "Other Root");
    // Made before the effects camera under the first root, so creation order would give the wrong
    // answer.
    Camera &otherFx = MakeCamera("Other Fx", {9, 9, 9}, &second.GetTransform());
    SceneObject &holder = Child(first, "Holder");
    // Sits two levels below the first root, which means the search has to go deeper than direct
    // children.
    Camera &fx = MakeCamera("Fx", {0, 100, 0}, &holder.GetTransform());
    CameraProvider provider(*scenes);

    EXPECT_EQ(provider.Camera3dFx(), &fx);
    // The conversion uses depth 0, so any pixel gives the effects camera's own place.
    ExpectNear(provider.GetWorldPosition3dFxCamera({10, 20}), {0, 100, 0}, "through the effects camera");

    // Kept while it lives, even when a nearer camera appears.
    Camera &nearer = first.AddComponent<Camera>();
    EXPECT_EQ(provider.Camera3dFx(), &fx);

    // Destroying the kept camera is what triggers a new search, which now finds the one on the
    // first root itself.
    scenes->DestroyImmediate(fx.GameObject());
    EXPECT_EQ(provider.Camera3dFx(), &nearer);
    scenes->DestroyImmediate(first);
    EXPECT_EQ(provider.Camera3dFx(), &otherFx) << "the other root is now the first child";
}

TEST_F(CameraProviderTest, WithoutCamerasConversionsGiveZeroAndTheMissingMainCameraIsLogged) {
    // Opened before the provider, because the message comes from its constructor.
    engine::LogCapture log;
    CameraProvider provider(*scenes);
    EXPECT_TRUE(log.Contains("[CameraProvider] main camera not found"));
    EXPECT_EQ(provider.MainCamera(), nullptr);
    EXPECT_EQ(provider.Camera3dFx(), nullptr);
    EXPECT_EQ(provider.GetScreenPosition({1, 2, 3}), glm::vec2(0.0f));
    EXPECT_EQ(provider.GetWorldPosition({1, 2}), glm::vec3(0.0f));
    EXPECT_EQ(provider.GetWorldPosition3dFxCamera({1, 2}), glm::vec3(0.0f));

    Camera &main = MakeMainCamera({0, 0, 0});
    provider.SetMainCamera(&main);
    // The search has to cope with a child count of zero before it asks for the first child.
    EXPECT_EQ(provider.Camera3dFx(), nullptr) << "a main camera without children has no effects camera";
}
