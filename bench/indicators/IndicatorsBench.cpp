// The indicators after a frame of battle: the leader's bar, 100 damaged
// building bars and 50 damage numbers in flight on the shipped template,
// placed through a real camera. The late tick should stay under 0.2 ms.

#include "game/screens/hud/UiCharactersIndicatorViewPresenter.h"

#include "game/screens/hud/HudFixture.h"
#include "game/screens/hud/IndicatorFakes.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/providers/CameraProvider.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/camera/Camera.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace screens_test;

// Laid out as ten rows of ten.
constexpr int kBuildings = 100;
constexpr int kNumbers = 50;

// The constructor builds the whole picture once and ends with one late tick. Each benchmark makes
// its own scene, so neither starts from what the other left.
class IndicatorsScene : public HudFixture {
public:
    IndicatorsScene() {
        engine::SceneObject &cameraObject = scenes->CreateObject("Camera");
        // Tagged and placed before the provider is made from the scenes.
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.GetTransform().SetPosition({0.0f, 12.0f, -20.0f});
        cameraObject.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        camera = std::make_unique<game::CameraProvider>(*scenes);
        // The currency controller has to exist before the presenter starts, because it is passed
        // by reference below.
        money.Make();
        money.Load();
        view = PlaceView<game::UiCharactersIndicatorView>(game::ui_templates::CharactersIndicatorView,
                                                          &canvas->GetTransform());
        std::vector<std::string> errors;
        // Read before the presenter is given the config.
        config.ReadJson(R"({"type": "GameConfig", "fields": {"showHealthBars": "Always"}})", "GameConfig.json", errors);
        presenter =
            &Start<game::UiCharactersIndicatorViewPresenter>(*view, config, *camera, characters, *money.controller);
        engine::SceneObject &leaderObject = scenes->CreateObject("Leader");
        // The leader is set up and damaged first, and announced only after the presenter has
        // started and can hear of it.
        leader.BecomeLeader(leaderObject);
        leader.Health.SetValue(70.0f);
        characters.created.OnNext(&leader);
        presenter->ShowMaxStackIndicator(leaderObject.GetTransform());
        for (int i = 0; i < kBuildings; ++i) {
            game::OcBuildingTarget *target = nullptr;
            // Steps of 3 units, x from -15 to 12 and z from 0 to 27: building 37 stands at x 6, z
            // 9.
            const glm::vec3 at{static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f, static_cast<float>(i / 10) * 3.0f};
            game::GameEntity &entity =
                SpawnBuildingTarget(*scenes, context, scope, "Building" + std::to_string(i), at, target);
            // Health runs from 10 to 89, so neighbouring bars differ: building 85 gets 15.
            target->SetCurrentHealth(static_cast<float>(10 + i % 80));
            presenter->AddBuildingIndicator(entity);
        }
        game::HitData hit;
        hit.DamageData.Damage = 12.5f;
        // The same hit is shown 50 times in a line, 0.3 units apart, ending at x 14.7.
        for (int i = 0; i < kNumbers; ++i)
            bus.Fire(game::SignalShowSingleDamageIndicator{hit, glm::vec3(static_cast<float>(i) * 0.3f, 1.0f, 4.0f)});
        // The first frame and the first late tick happen here, so the benchmarks start with every
        // indicator placed once.
        Frame();
        presenter->LateTick();
    }

    currency_test::CurrencyFixture money;
    game::GameConfig config;
    std::unique_ptr<game::CameraProvider> camera;
    FakeCharacters characters;
    Unit leader;
    game::GameContext context;
    engine::Scope scope{"Level", time};
    // This pointer and the next are not owned here, unlike the members above them.
    game::UiCharactersIndicatorView *view = nullptr;
    game::UiCharactersIndicatorViewPresenter *presenter = nullptr;
};

void BM_IndicatorsLateTick(benchmark::State &state) {
    // Set before the scene is built, so the filter holds for its construction too.
    engine::Log::SetFilter(engine::LogFilter::Release);
    IndicatorsScene scene;
    // One bar for each building plus the leader's makes 101. The check stops a partly built scene
    // from giving a figure that looks too fast.
    if (scene.view->collectionUiHealthBarIndicators->Count() != kBuildings + 1 ||
        scene.view->collectionUiResourceIndicator->Count() != kNumbers) {
        state.SkipWithError("the indicators were not all made");
        return;
    }
    bench::AllocationCounter allocations;
    for (auto _ : state)
        scene.presenter->LateTick();
    allocations.Report(state);
}
BENCHMARK(BM_IndicatorsLateTick)->Unit(benchmark::kMicrosecond);

// The numbers' own motion runs in the tween update of the same frame.
void BM_IndicatorsFrameMotion(benchmark::State &state) {
    engine::Log::SetFilter(engine::LogFilter::Release);
    IndicatorsScene scene;
    for (auto _ : state) {
        // A step of 0 runs the tween update without moving time on, so the numbers stay in flight
        // however many iterations there are.
        engine::TweenRunner::Main().Update(0.0f, 0.0f);
        scene.presenter->LateTick();
    }
}
BENCHMARK(BM_IndicatorsFrameMotion)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
