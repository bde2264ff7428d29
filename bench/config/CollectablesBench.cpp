// The collectable registry's three queries over 1,000 registered
// collectables on a 40 x 25 grid. The goal is under 20 µs per query.
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/CollectedResourceController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times three queries of the collectable registry, each from the same point in the grid. Every
// benchmark builds its own Level before its loop, so the setup is not timed. The constructor
// declares the signals, makes two currencies, initialises the registry, hands it the scene data
// and then fills the grid.
constexpr int kCount = 1000;

// A standing collectable with health left.
class StandingResource final : public game::CollectedResource {
public:
    StandingResource() { _currentHealth = 10.0f; }
};

class Level {
public:
    // Only registry needs arguments here. It is declared last, so the bus and the scenes it
    // receives are already built.
    Level() : registry(bus, scenes) {
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        for (const char *id : {"Wood", "Stone"}) {
            // Each currency has its own heap allocation, so its address, which the resources keep
            // as a raw pointer, does not change when the vector grows.
            auto &currency = *currencies.emplace_back(std::make_unique<game::CurrencyData>());
            currency.SetIdentity(std::string("Game/Currency/") + id, id);
        }
        registry.Initialize();
        registry.SetSceneData(sceneData);
        for (int i = 0; i < kCount; ++i) {
            engine::SceneObject &object = scenes.CreateObject("resource " + std::to_string(i));
            // Integer division gives the row: resource 500 stands at x 20, z 12, and the last,
            // 999, at x 39, z 24.
            object.GetTransform().SetPosition(glm::vec3(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)));
            auto &resource = object.AddComponent<StandingResource>();
            // Even numbers carry Wood and odd ones Stone. As a row holds 40, the currencies form
            // alternating columns, with Stone at odd x.
            resource.collectedCurrency = std::make_shared<game::CurrencyAmount>(currencies[i % 2].get(), 10);
            sceneData.CollectedResources.emplace_back(&resource);
        }
    }

    engine::TypeRegistry types;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    engine::SignalBus bus;
    std::vector<std::unique_ptr<game::CurrencyData>> currencies;
    game::SceneLoadedDto sceneData;
    game::CollectedResourceController registry;
};

void BM_GetNearestMiningResource(benchmark::State &state) {
    Level level;
    // The point is exactly where resource 500 stands, so a candidate lies at distance zero.
    for (auto _ : state)
        benchmark::DoNotOptimize(level.registry.GetNearestMiningResource({20.0f, 0.0f, 12.0f}));
}
BENCHMARK(BM_GetNearestMiningResource)->Unit(benchmark::kMicrosecond);

void BM_GetNearestMiningResourceByType(benchmark::State &state) {
    Level level;
    // The resource at the point itself carries Wood; the closest Stone is one unit away, at x 19
    // or 21.
    for (auto _ : state)
        benchmark::DoNotOptimize(level.registry.GetNearestMiningResourceByType({20.0f, 0.0f, 12.0f}, "Stone"));
}
BENCHMARK(BM_GetNearestMiningResourceByType)->Unit(benchmark::kMicrosecond);

void BM_GetNearestMiningResourcesByAngleRange(benchmark::State &state) {
    Level level;
    for (auto _ : state) {
        // This query returns a collection, and its size is passed on so that the compiler cannot
        // discard the result.
        benchmark::DoNotOptimize(
            level.registry.GetNearestMiningResourcesByAngleRange({20.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 1.0f}, 6.0f, 90.0f)
                .size());
    }
}
BENCHMARK(BM_GetNearestMiningResourcesByAngleRange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
