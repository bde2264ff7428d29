// One frame of the tween runner at the load the game reserves for: 1500
// tweens and 1500 two-step sequences. The goal is under 0.5 ms a frame.

#include "engine/tween/TweenRunner.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTweens = 1500;
constexpr int kSequences = 1500;
constexpr float kFrame = 1.0f / 60.0f;

// Endless loops keep every tween running however many frames are timed.
void Fill(engine::TweenRunner &runner, std::vector<float> &values) {
    values.assign(kTweens + 2 * kSequences, 0.0f);
    float *out = values.data();
    for (int i = 0; i < kTweens; ++i, ++out) {
        runner.Float(0.0f, 1.0f, 1.0f + 0.001f * static_cast<float>(i), [out](float v) { *out = v; })
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (int i = 0; i < kSequences; ++i, out += 2) {
        engine::Sequence sequence = runner.NewSequence();
        sequence.Append(runner.Float(0.0f, 1.0f, 0.5f, [out](float v) { *out = v; }));
        sequence.Append(
            runner.Float(1.0f, 0.0f, 0.5f, [out](float v) { *(out + 1) = v; }).SetEase(engine::Ease::InOutSine));
        sequence.SetLoops(-1);
    }
}

void BM_AdvanceOneFrame(benchmark::State &state) {
    engine::TweenRunner runner;
    // The sequences' steps are tweens too: room for them as well, so no
    // growth lands inside the timed frames.
    runner.SetCapacity(kTweens + 2 * kSequences, kSequences);
    std::vector<float> values;
    Fill(runner, values);
    runner.Update(kFrame, kFrame); // starts everything
    for (auto _ : state) {
        runner.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(runner.ActiveTweens());
    state.counters["sequences"] = static_cast<double>(runner.ActiveSequences());
}
BENCHMARK(BM_AdvanceOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
