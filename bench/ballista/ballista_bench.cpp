// The cooldown canvas over four cooling ballistas, one frame per iteration,
// with its allocations per frame once warm.

#include "game/battle/ballista/BallistaCanvasLevel.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kBallistas = 4;

// Four cooling ballistas whose remaining time changes every frame.
struct CanvasLevel : ballista_test::BallistaCanvasLevel {
    CanvasLevel() {
        for (int i = 0; i < kBallistas; ++i)
            AddBallista("Ballista" + std::to_string(i));
        system.Initialize();
    }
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
