// Cost of the loot flights to the resource panel: building a flight of 5,000
// units at fly rate 5 (1,000 pieces from a warm pool), and one frame with
// all 1,000 pieces in the air. The launch spacing is 0 so that every piece
// flies at once; each run to the end must credit exactly the amount.

#include "game/config/currencies/LootFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kUnits = 5000;

class BenchLevel : public loot_test::LootFixture {
public:
    BenchLevel() {
        lootData.lootFlyToResourceData.spendDelayInSequence = 0.0f;
        wood = &Define("Wood", R"({"itemFlyRate": 5, "poolCount": 1000, "poolCreateAtStartCount": 1000})");
        Make();
        root = &scenes->CreateObject("Root").GetTransform();
    }

    // Lands every piece; false when the credit is not exactly the amount.
    bool RunToEnd(int32_t before) {
        for (int i = 0; i < 100 && PendingCredits() > 0; ++i)
            Frame(0.05f);
        return Balance("Wood") - before == kUnits;
    }

    game::CurrencyData *wood = nullptr;
    engine::Transform *root = nullptr;
};

void BM_BuildSpendToResourcePanel(benchmark::State &state) {
    BenchLevel level;
    for (auto _ : state) {
        const int32_t before = level.Balance("Wood");
        engine::Sequence timeline =
            level.controller->SpendToResourcePanel(level.Amount(*level.wood, kUnits), level.root);
        benchmark::DoNotOptimize(timeline);
        state.PauseTiming();
        if (!level.RunToEnd(before))
            state.SkipWithError("the flight did not credit exactly 5000");
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(level.factory.made);
}
BENCHMARK(BM_BuildSpendToResourcePanel)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAllPiecesInFlight(benchmark::State &state) {
    BenchLevel level;
    auto launch = [&level] {
        level.controller->SpendToResourcePanel(level.Amount(*level.wood, kUnits), level.root);
        level.Frame(0.0f); // the start callbacks
        level.Frame(0.0f); // the flights begin
    };
    int32_t before = level.Balance("Wood");
    launch();
    float flown = 0.0f;
    for (auto _ : state) {
        level.Frame(1e-4f);
        flown += 1e-4f;
        if (flown > 0.45f) {
            state.PauseTiming();
            if (!level.RunToEnd(before))
                state.SkipWithError("the flight did not credit exactly 5000");
            before = level.Balance("Wood");
            launch();
            flown = 0.0f;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWithAllPiecesInFlight)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
