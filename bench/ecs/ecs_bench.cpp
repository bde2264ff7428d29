// The entity world's per-frame work, timed, with the allocations it makes
// once warm counted beside it (the goal is 0 per iteration).

#include "game/core/ecs/DestroyedCleaner.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBuildings = 300;

// Entities that have a building view and are not flagged as destroyed. Flagging one therefore
// takes it out of the group at once.
engine::Matcher LiveBuildingsMatcher() {
    return game::GameMatcher::AllOf({game::GameMatcher::BuildingView()}).NoneOf({game::GameMatcher::Destroyed()});
}

// The views are null because these benchmarks need only the component's presence, not a real view.
void FillBuildings(game::GameContext &context) {
    for (int i = 0; i < kBuildings; ++i)
        context.CreateEntity()->AddBuildingView(nullptr);
}

void GroupReadIntoList(benchmark::State &state) {
    game::GameContext context;
    auto &group = context.GetGroup(LiveBuildingsMatcher());
    FillBuildings(context);
    std::vector<game::GameEntity *> buffer;
    // The first read grows the buffer to 300 entries; later reads reuse that capacity.
    group.GetEntities(buffer); // warm
    bench::AllocationCounter counter;
    for (auto _ : state) {
        group.GetEntities(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    counter.Report(state);
}
BENCHMARK(GroupReadIntoList);

void AddRemoveCycle(benchmark::State &state) {
    game::GameContext context;
    // It needs both components, so the entity enters on each add and leaves on each remove.
    auto &group = context.GetGroup(
        game::GameMatcher::AllOf({game::GameMatcher::BuildingView(), game::GameMatcher::ProductionCurrency()}));
    // Not read below; it is there so that each add has a collector to notify.
    auto collector = context.CreateCollector({game::GameMatcher::ProductionCurrency().Added()});
    FillBuildings(context);
    game::GameEntity *entity = context.CreateEntity();
    entity->AddBuildingView(nullptr);
    // One full cycle before counting, so first-use storage is not charged to the loop.
    entity->AddProductionCurrency(nullptr, 0.0f); // warm
    entity->RemoveProductionCurrency();
    bench::AllocationCounter counter;
    for (auto _ : state) {
        entity->AddProductionCurrency(nullptr, 0.0f);
        entity->RemoveProductionCurrency();
        benchmark::DoNotOptimize(group.Count());
    }
    counter.Report(state);
}
BENCHMARK(AddRemoveCycle);

void FlagAndClean(benchmark::State &state) {
    game::GameContext context;
    auto &live = context.GetGroup(LiveBuildingsMatcher());
    game::DestroyedCleaner<game::GameContext, game::GameEntity> cleaner(context, game::GameMatcher::Destroyed());
    std::vector<game::GameEntity *> buffer;
    auto flagAll = [&] {
        // Read into a separate buffer first, because flagging an entity removes it from `live`
        // while the loop is still running.
        live.GetEntities(buffer);
        for (game::GameEntity *entity : buffer)
            entity->isDestroyed(true);
        cleaner.Cleanup();
    };
    // One round of filling, flagging and cleaning, then a second fill that leaves 300 live
    // buildings for the first iteration.
    FillBuildings(context); // warm
    flagAll();
    FillBuildings(context);
    bench::AllocationCounter counter;
    for (auto _ : state) {
        flagAll();
        // Each iteration destroys all the buildings, so they are made again outside the measured
        // time.
        state.PauseTiming();
        FillBuildings(context);
        state.ResumeTiming();
    }
    counter.Report(state);
}
BENCHMARK(FlagAndClean);

} // namespace

BENCHMARK_MAIN();
