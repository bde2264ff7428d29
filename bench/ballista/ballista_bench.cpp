// The cooldown canvas over four cooling ballistas, one frame per iteration,
// with its allocations per frame once warm.

#include "game/battle/ballista/BallistaDoubles.h"
#include "game/battle/ballista/BallistaExecuteSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/core/ecs/GameContext.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kBallistas = 4;

struct CanvasLevel {
    CanvasLevel() {
        for (int i = 0; i < kBallistas; ++i)
            AddBallista("Ballista" + std::to_string(i));
        system.Initialize();
    }
    ~CanvasLevel() { system.Dispose(); }

    void AddBallista(const std::string &name) {
        engine::SceneObject &object = scenes.CreateObject(name);
        auto &ballista = object.AddComponent<game::OcBallista>();
        auto &building = object.AddComponent<game::BuildingView>();
        building.level = 1;
        auto &canvas = scenes.CreateObject(name + "Canvas").AddComponent<game::CanvasMachine>();
        ballista.canvasInfo = &canvas;
        canvas.View.freeRoot = &scenes.CreateObject("freeRoot");
        canvas.View.rewardedRoot = &scenes.CreateObject("rewardedRoot");
        canvas.View.rootIconCurrencyVideo = &scenes.CreateObject("video");
        canvas.View.rootIconCurrencyTicket = &scenes.CreateObject("ticket");
        canvas.View.rootLoaderAd = &scenes.CreateObject("loader");
        canvas.View.textCooldown = &scenes.CreateObject("cooldown").AddComponent<engine::Text>();
        game::GameEntity *entity = context.CreateEntity();
        entity->AddBuildingView(&building);
        entity->AddBallista(&ballista);
    }

    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    engine::SceneManager scenes{resources};
    game::GameContext context;
    ballista_test::FakeBallistaSystem ballistas;
    ballista_test::TicketCurrency currency;
    ballista_test::FakeAds ads;
    ballista_test::NullCamera camera;
    game::BallistaExecuteSystem system{context, ballistas, camera, currency, ads};
};

void BM_BallistaCooldownCanvas(benchmark::State &state) {
    CanvasLevel level;
    level.ads.canReward = true;
    level.system.Execute(); // warm: parts switched, buffers grown
    level.ads.recordsAsked = false;
    int64_t frame = 0;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        // The remaining time changes every frame, so the text is rewritten.
        level.ballistas.left = (3600 - frame++ % 3600) * game::DateTime::kTicksPerSecond;
        level.system.Execute();
    }
    allocations.Report(state);
}
BENCHMARK(BM_BallistaCooldownCanvas);

} // namespace

BENCHMARK_MAIN();
