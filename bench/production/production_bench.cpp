// One frame of the production systems on a level of 20 producing buildings,
// each with its collect canvas, capacity marker and collection zone: every
// timer advances and every display is redrawn (goal: no allocation once warm).
// The level is the production tests' fixture; the cycles are longer than the
// run, so every frame does the same work.

#include "game/economy/production/ProductionFixture.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kBuildings = 20;

class Level final : public production_test::ProductionFixture {
public:
    Level() {
        for (int i = 0; i < kBuildings; ++i)
            Producer("P" + std::to_string(i), {6.0f * static_cast<float>(i), 0, 0}, 1, *wood, {1.0e6f}, 10);
        Start();
        for (int i = 0; i < 10; ++i)
            Tick();
    }
    void TestBody() override {}
    void SystemsFrame() {
        produce->Execute();
        collect->Execute();
    }
};

Level &World() {
    static Level level;
    return level;
}

void ProductionFrameOf20Buildings(benchmark::State &state) {
    Level &level = World();
    level.SystemsFrame(); // warm
    bench::AllocationCounter allocations;
    for (auto _ : state)
        level.SystemsFrame();
    allocations.Report(state);
}
BENCHMARK(ProductionFrameOf20Buildings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
