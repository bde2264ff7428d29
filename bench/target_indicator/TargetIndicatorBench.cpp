// The screen-edge renderer's frame over 20 markers, half of them off screen
// and moving, through a real camera on a screen-space canvas. Once every
// marker has its arrow the update should allocate nothing and stay under
// 50 µs.

#include "engine/camera/Camera.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenEdgeIndicator.h"
#include "engine/ui/UiTypes.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Drives the edge-arrow renderer with goals that move every frame. MarkersScene builds the camera,
// the canvas, the renderer under it and one indicator per goal, then makes the first update. The
// benchmark repeats the same pair of steps, Place to move the goals and UpdateIndicators to react
// to them, first in coarse steps to warm up and then in fine steps under the timer.
constexpr int kMarkers = 20;

class MarkersScene {
public:
    MarkersScene() {
        engine::Screen::SetSize(720, 1280);
        // Types are registered before the scene manager is made, which is why scenes is a pointer
        // filled here and not a member initialiser.
        engine::RegisterUiTypes(registry);
        scenes = std::make_unique<engine::SceneManager>(resources);
        scenes->CreateScene("bench");
        engine::SceneObject &eye = scenes->CreateObject("Camera");
        eye.GetTransform().SetPosition({0.0f, 12.0f, -20.0f});
        eye.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        engine::SceneObject &canvasObject = scenes->CreateObject("CanvasDynamic");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>().Refresh();
        engine::SceneObject &rendererObject = scenes->CreateObject("TargetIndicatorRenderer");
        rendererObject.GetTransform().SetParent(&canvasObject.GetTransform(), false);
        auto &rect = rendererObject.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the renderer's rect over the
        // whole canvas.
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        rect.SetSizeDelta(glm::vec2(0.0f));
        renderer = &rendererObject.AddComponent<engine::ScreenEdgeIndicatorRenderer>();
        renderer->SetCamera(camera);
        for (int i = 0; i < kMarkers; ++i) {
            engine::SceneObject &goal = scenes->CreateObject("Goal");
            auto &indicator = goal.AddComponent<engine::ScreenEdgeIndicator>();
            indicator.Init(*renderer);
            goals.push_back(&goal.GetTransform());
        }
        Place(0.0f);
        renderer->UpdateIndicators(); // every arrow made and placed once
    }

    // Even markers sit in view; odd ones circle far around the camera.
    void Place(float phase) {
        for (int i = 0; i < kMarkers; ++i) {
            // Neighbours are 0.7 radians apart on circles centred on (0, 0, 10). At phase 0,
            // marker 1 lands near (91.8, 0, 87.3) and marker 2 near (0.7, 0, 13.9).
            const float angle = phase + static_cast<float>(i) * 0.7f;
            const float radius = i % 2 == 0 ? 4.0f : 120.0f;
            goals[static_cast<size_t>(i)]->SetPosition(
                {radius * std::cos(angle), 0.0f, 10.0f + radius * std::sin(angle)});
        }
    }

    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    // Holds on to files and registry, so it is declared after them; scenes follows because it is
    // built on resources.
    engine::Resources resources{files, registry};
    std::unique_ptr<engine::SceneManager> scenes;
    // The camera, renderer and goal pointers are not owned; they lead to objects created through
    // scenes.
    engine::Camera *camera = nullptr;
    engine::ScreenEdgeIndicatorRenderer *renderer = nullptr;
    std::vector<engine::Transform *> goals;
};

void BM_TargetIndicatorFrame(benchmark::State &state) {
    engine::Log::SetFilter(engine::LogFilter::Release);
    MarkersScene scene;
    float phase = 0.0f;
    for (int warm = 0; warm < 8; ++warm) { // every arrow shown and hidden at least once
        // Eight steps of 0.4 add up to 3.2 radians, a little over half a turn for every goal.
        phase += 0.4f;
        scene.Place(phase);
        scene.renderer->UpdateIndicators();
    }
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        // A far marker moves about 1.2 units per frame and a near one 0.04, so positions differ
        // from frame to frame; a full turn takes about 628 iterations.
        phase += 0.01f;
        // Place runs inside the timed loop, so the reported time includes twenty position changes
        // with their sine and cosine as well as the renderer's update.
        scene.Place(phase);
        scene.renderer->UpdateIndicators();
    }
    allocations.Report(state);
}
BENCHMARK(BM_TargetIndicatorFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
