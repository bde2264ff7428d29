// The cooldown canvas over four cooling ballistas, one frame per iteration,
// and the aiming step of a running salvo, each with its allocations per
// frame once warm.

#include "game/battle/ballista/BallistaCanvasLevel.h"
#include "game/battle/ballista/BallistaSalvoLevel.h"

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

// One aiming step per iteration while the joystick sweeps the marker across
// its box: clamp, turn, the arc's 51 points and the button.
void BM_BallistaAimingStep(benchmark::State &state) {
    ballista_test::BallistaSalvoLevel level;
    level.AddBallista();
    level.StartSalvo();
    level.system->EveryUpdate(*level.entity); // warm: the arc's lists grown
    int64_t frame = 0;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        // Back and forth, so the marker keeps moving and the arc changes.
        level.input.vector = {(frame++ / 40) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.3f};
        level.system->EveryUpdate(*level.entity);
    }
    allocations.Report(state);
}
BENCHMARK(BM_BallistaAimingStep);

} // namespace

BENCHMARK_MAIN();
