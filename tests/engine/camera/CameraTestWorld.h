#pragma once
// A scene world with the camera types registered and a tween runner, stepped
// in the game loop's order.

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"

#include <memory>

namespace camera_test {

using namespace engine;

struct World {
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    TweenRunner tweens;

    World() { RegisterCameraTypes(registry); }
    ~World() { scenes.reset(); }

    void Frame(float dt) {
        scenes->Update(dt);
        tweens.Update(dt, dt);
        scenes->LateUpdate(dt);
        scenes->EndOfFrame();
    }
    // With dt 0 (time stopped) it runs as many frames as a second at 60 fps would.
    void Run(float seconds, float dt) {
        int frames = dt > 0.0f ? static_cast<int>(seconds / dt + 0.5f) : static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i)
            Frame(dt);
    }

    // A main camera with a rig.
    CameraRig &MakeMainCamera() {
        SceneObject &object = scenes->CreateObject("Main Camera");
        object.SetTag(Camera::kMainCameraTag);
        object.AddComponent<Camera>();
        return object.AddComponent<CameraRig>();
    }
    VirtualCamera &MakeVirtualCamera(const char *name, const glm::vec3 &position, int priority = 10) {
        SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        VirtualCamera &camera = object.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        return camera;
    }
};

} // namespace camera_test
