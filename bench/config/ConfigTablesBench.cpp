// The start-up load of the shipped configuration: reading the definition,
// table and text files, parsing them, applying the eighteen tables and
// building the derived data. The goal is well under 20 ms.
#include "game/config/tables/ShippedConfigResources.h"

#include "engine/kernel/Log.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StartUpLoadOfShippedTables(benchmark::State &state) {
    engine::LogCapture quiet; // keeps any content problem out of the timing output
    for (auto _ : state) {
        game::testing::ShippedConfigResources resources;
        game::GameConfig *config = resources.Settings();
        config->SetResources(&resources);
        config->ApplyLocalTables();
        benchmark::DoNotOptimize(config->GetKeepsTableData()->GetBotDamageData());
        benchmark::DoNotOptimize(config->GetHousesTableData()->GetBotPurchaseMult());
        benchmark::DoNotOptimize(config->GetConvertersTableData()->GetAvailableDataByLevel(1));
        benchmark::DoNotOptimize(config->GetIslandsTableData()->SceneOrder.size());
    }
}
BENCHMARK(BM_StartUpLoadOfShippedTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
